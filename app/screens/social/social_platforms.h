#pragma once
// The channel platforms an account can be of, as data: each platform's label, whether a new
// account's profile comes from the platform itself, the credential and additional fields the
// account form asks for, and the setup instructions. The field labels, hints and instructions are
// the same in every interface language (the platforms' own words).
#include <QList>
#include <QString>

namespace orvo::social {

struct PlatFieldDef {
    QString key;    // the JSON key the value is stored and sent under
    QString label;
    bool secret = false;
    bool required = false;
    QString hint;
};

struct PlatConfigDef {
    QString key;
    QString label;
    bool profileFromPlatform = false;
    QList<PlatFieldDef> credentialFields;
    QList<PlatFieldDef> extraFields;
    QString instructions;  // empty: none
};

// The fifteen platforms, in the order the form lists them; the last is "other".
const QList<PlatConfigDef>& platforms();
// The platform of `key`, else "other".
const PlatConfigDef& platformConfig(const QString& key);
bool isKnownPlatform(const QString& key);
// The card's label: the platform's label, or the key itself for a platform the table lacks.
QString platformLabel(const QString& key);
// The Material Icons glyph of the platform's icon.
QString platformIcon(const QString& key);

}  // namespace orvo::social
