#pragma once

// What the message template pages, their cards, the view and the editor share: the channel's
// addresses and rights, the SMS segment count, the two HTML conversions of the templates (they
// differ from the bulk message sheet's on purpose), the card's preview and the variables' text.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace orvo::templates {

// One channel's page: "sms", "viber" or "email".
struct Channel {
    QString mode;

    bool isEmail() const { return mode == QLatin1String("email"); }
    // "/sms-templates", "/viber-templates", "/email-templates".
    QString endpoint() const;
    QString recordPath(qint64 id) const;
    QString generatePath() const { return endpoint() + QStringLiteral("/generate-ai"); }
    // "sms_templates", …: the rights are this followed by ".create", ".edit" or ".delete".
    QString permPrefix() const;
    // The channel's name on the page title ("nav.templates.sms", …).
    QString modeLabelKey() const { return QStringLiteral("nav.templates.") + mode; }
    // The title of a new template's editor ("tpl.newSms", "tpl.newViber", "tpl.newEmail") and of
    // a stored one's ("tpl.editSms", …).
    QString newTitleKey() const;
    QString editTitleKey() const;
    // The AI dialog's title ("mkt2.aiSmsTplTitle", …).
    QString aiTitleKey() const;
    // The text the length counts and the view shows: "body_text" for e-mail, else "content".
    QString bodyKey() const;

private:
    // "Email", "Sms" or "Viber": how the title keys end.
    QString titleSuffix() const;
};

// What the signed-in user may do on a channel's page, read from the signed-in state now.
struct Rights {
    bool create = false;
    bool edit = false;
    bool remove = false;

    static Rights of(const Channel& channel);
    bool operator==(const Rights&) const = default;
};

// The characters of a message (UTF-16 units) and its SMS segments: a text with any code point
// above 127 takes 70 units in one segment and 67 in each of several; otherwise 160 and 153.
struct SegmentCount {
    int chars = 0;
    int segments = 0;
    bool operator==(const SegmentCount&) const = default;
};
SegmentCount segments(const QString& text);

// HTML as plain text: style and script blocks dropped, line breaks (with a line feed that follows
// one) and the ends of blocks as line feeds, every other tag dropped, the common entities decoded (after the tags), at most one empty
// line in a row, trimmed.
QString stripHtml(const QString& html);
// Plain text as HTML: &, < and > escaped, each line feed as "<br>" and a line feed.
QString plainToHtml(const QString& text);

// The preview of a card: the subject (or else the plain body) of an e-mail, the content of an SMS
// or Viber message; past 140 UTF-16 units it is cut there and "…" follows. Empty: nothing to show.
QString previewText(const QJsonObject& tpl, const Channel& channel);

// The template's name, or "—".
QString nameOf(const QJsonObject& tpl);
bool isActive(const QJsonObject& tpl);

// The variables of a template as the view shows them (indented JSON, a text as it is) and as the
// editor starts with them (compact JSON; a text that is no JSON stays a JSON string, so it shows
// in quotes). Both read a text that holds JSON as that JSON; nothing stored gives empty text.
QString variablesForView(const QJsonValue& variables);
QString variablesForEditor(const QJsonValue& variables);
// The JSON value of the editor's variables text: null when it is blank, nothing when it is not
// JSON. Any JSON value counts (an object, a list, a text, a number, true, false, null).
std::optional<QJsonValue> parseVariables(const QString& text);

}  // namespace orvo::templates
