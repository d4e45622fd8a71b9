#pragma once

// The template editor without widgets: the fields read from the template edited, where a
// placeholder chip inserts (the subject or the body, whichever had the caret last), the e-mail
// body's three presentations (its HTML is rebuilt from the visual text only after typing there),
// the variables' JSON check, and the body sent in the channel's key order. It saves from inside
// the dialog, so a refusal keeps everything typed.

#include "screens/marketing/templates_rules.h"
#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvo {

// A text after an insertion, with its collapsed caret.
struct InsertedText {
    QString text;
    int caret = 0;
    bool operator==(const InsertedText&) const = default;
};

class TemplateFormState : public SavingFormState {
    Q_OBJECT
public:
    enum class Target { body, subject };
    enum class Mode { visual, source, preview };

    // `tpl` is the template edited, nothing for a new one.
    TemplateFormState(templates::Channel channel, std::optional<QJsonObject> tpl, QObject* parent = nullptr);

    const templates::Channel& channel() const { return m_channel; }
    bool isNew() const { return !m_id.has_value(); }

    QString name;
    QString category;
    QString subject;
    QString content;    // the SMS or Viber message, or the e-mail's plain body
    QString html;       // the e-mail's HTML body
    QString visual;     // the HTML body as plain text, for the visual presentation
    QString variables;  // the variables as JSON text
    bool active = true;

    // The placeholders of the chips, in their order.
    static const QStringList& placeholders();
    // Replaces the selection [start, end) of `text` with `insert` (a negative position counts as
    // the end of the text) and puts the caret after it.
    static InsertedText insertInto(const QString& text, int start, int end, const QString& insert);
    // The span [first, second) of a text of `size` that such an insertion replaces.
    static std::pair<int, int> insertSpan(int size, int start, int end);

    // Where the chips insert: the e-mail subject once it had the caret last, else the body.
    Target insertTarget() const { return m_target; }
    void setInsertTarget(Target target) { m_target = target; }

    Mode mode() const { return m_mode; }
    // Leaving the visual presentation puts its typed text into the HTML; entering it shows the HTML
    // as text again.
    void setMode(Mode mode);
    bool visualDirty() const { return m_visualDirty; }
    // Typing in the visual presentation.
    void setVisual(const QString& text);
    // The HTML from the visual text, when it was typed in since it was last converted.
    void syncVisualToHtml();

    // "mkt2.invalidVarsJson" while the variables are not JSON (after a save was tried).
    const std::optional<QString>& varsError() const { return m_varsError; }
    // Typing in the variables clears their error.
    void setVariables(const QString& text);

    // The body in the channel's key order; nothing while the variables are not JSON.
    std::optional<OrderedJsonObject> body() const;

private:
    bool check();

    templates::Channel m_channel;
    std::optional<qint64> m_id;
    Target m_target = Target::body;
    Mode m_mode = Mode::visual;
    bool m_visualDirty = false;
    std::optional<QString> m_varsError;
};

}  // namespace orvo
