#pragma once
// The channel platforms an account can be of, as data: each platform's label, whether a new
// account's profile comes from the platform itself, the credential and additional fields the
// account form asks for, and the setup instructions. Field labels, hints and instructions are
// keys of the translation tables, read in the language of the moment they are shown; a sample
// value (an App ID, an address) is the same in every language.
#include <QList>
#include <QString>

namespace orvo::social {

struct PlatFieldDef {
    QString key;  // the JSON key the value is stored and sent under
    QString labelKey;
    bool secret = false;
    bool required = false;
    QString hintKey;  // empty: the hint is `sample` alone
    QString sample;   // fills the hint's "{v}": a name or a sample value kept as it is

    QString label() const;
    // The text shown inside the empty field.
    QString hint() const;
};

struct PlatConfigDef {
    QString key;
    QString name;  // the platform's own name; empty for "other", which is a word of the language
    bool profileFromPlatform = false;
    QList<PlatFieldDef> credentialFields;
    QList<PlatFieldDef> extraFields;
    QString instructionsKey;  // empty: none

    QString label() const;
    // The setup instructions, one step a line; empty: none.
    QString instructions() const;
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
