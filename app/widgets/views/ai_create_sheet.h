#pragma once

// The sheet that creates an object from a description in plain language (a report, an
// automation rule): groups of ready-made prompt templates, a prompt field and a create button
// that hands the prompt to the caller. The sheet knows nothing of what is created; the caller
// gives the template groups, the prefix of their translation keys, the title and the callback
// that talks to the server.
//
// Translation keys of a group G and a variation V under the prefix P, looked up in the
// automation table first (a missing key shows as itself):
//   P.G        the group's chip and the heading of its variation list
//   P.G.V      a variation's title          P.G.V.d   its one-line description
//   P.G.V.t    the prompt it puts into the field
//
//   auto created = co_await showAiCreateSheet(this, groups, QStringLiteral("att"),
//                                             [state](QString prompt) { return state->create(prompt); },
//                                             i18n::tr(QStringLiteral("auto.aiCreate")));

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVariantAnimation;

namespace orvo {

// One group of prompt templates; the caller builds its groups once and never changes them.
struct AiTemplateGroup {
    QString key;             // "sales", "email": part of every translation key of the group
    QString icon;            // Material Icons glyph of its chip and its variation rows
    QColor color;            // the group's accent colour (opaque)
    QStringList variations;  // the keys of its variations, in order
};

// Creates the object from the trimmed, non-empty prompt: true when it was created, false when
// not (the callback has then shown its own message). A callback that throws is taken as a
// failure: the sheet shows "common.error" and stays open with the prompt.
using AiCreateSubmit = std::function<QCoro::Task<bool>(QString prompt)>;

// The sheet's state: the prompt, which group's variations are open, which group's template was
// applied last, and whether a creation is in flight.
class AiCreateSheetState : public QObject {
    Q_OBJECT
public:
    AiCreateSheetState(QList<AiTemplateGroup> groups, QString keyPrefix, AiCreateSubmit onSubmit,
                       QObject* parent = nullptr);

    const QList<AiTemplateGroup>& groups() const { return m_groups; }
    QString prompt() const { return m_prompt; }
    // The group whose variation list is shown; nothing while the chips are shown.
    std::optional<int> openGroup() const { return m_openGroup; }
    // The key of the group whose template was applied last (its chip is drawn selected).
    std::optional<QString> selectedKey() const { return m_selectedKey; }
    bool busy() const { return m_busy; }

    // The texts of a group and its variations.
    QString groupLabel(int group) const;
    QString variationTitle(int group, int variation) const;
    QString variationDescription(int group, int variation) const;
    QString variationPrompt(int group, int variation) const;

    // What the user typed; announces nothing (the field already shows it).
    void setPrompt(const QString& text);
    // A chip: a group of one variation applies it at once, any other opens its list.
    void tapGroup(int group);
    // Back to the chips.
    void closeGroup();
    // Puts the variation's prompt in place of the field's whole text, selects the group's chip
    // and brings the chips back. Nothing is sent.
    void applyTemplate(int group, int variation);

    // Hands the trimmed prompt to the callback, unless it is blank or a creation is in flight.
    [[nodiscard]] QCoro::Task<> create();

Q_SIGNALS:
    void changed();
    // The prompt was replaced by a template: the field takes prompt().
    void promptReplaced();
    // The object was created from `prompt`: the sheet closes with it.
    void created(const QString& prompt);
    // The callback failed by throwing; `message` is its text (empty when it has none).
    void failed(const QString& message);

private:
    QString key(int group, std::optional<int> variation, const char* suffix) const;

    QList<AiTemplateGroup> m_groups;
    QString m_keyPrefix;
    AiCreateSubmit m_onSubmit;
    QString m_prompt;
    std::optional<int> m_openGroup;
    std::optional<QString> m_selectedKey;
    bool m_busy = false;
};

// The sheet's view. It closes its dialog with the prompt (a QString) once the object was created.
class AiCreateSheet : public QWidget {
    Q_OBJECT
public:
    AiCreateSheet(QString title, QList<AiTemplateGroup> groups, QString keyPrefix, AiCreateSubmit onSubmit,
                  QWidget* parent = nullptr);

    AiCreateSheetState* state() const { return m_state; }

private:
    void render();
    QWidget* chips();
    QWidget* variationList(int group);
    void showBusy(bool busy);
    void focusAfterRender();

    AiCreateSheetState* m_state;
    QWidget* m_templates = nullptr;
    QPlainTextEdit* m_prompt;
    QPushButton* m_create;
    QToolButton* m_close;
    QVariantAnimation* m_spin;
    // Where the focus goes after the next render: a chip, the first variation row, the field.
    enum class FocusTarget { none, chip, firstVariation, prompt } m_focusTarget = FocusTarget::none;
    int m_focusChip = -1;
    // What the template area was last built for: the open group and the selected chip.
    std::pair<std::optional<int>, std::optional<QString>> m_templatesShown;
    bool m_templatesBuilt = false;
};

// Opens the sheet over the window of `context` in the common dialog frame (at most 640 wide,
// without the frame's close button, not closed by a click outside). Gives the trimmed prompt
// once the callback created the object; nothing when the user closed the sheet.
[[nodiscard]] QCoro::Task<std::optional<QString>> showAiCreateSheet(QWidget* context, QList<AiTemplateGroup> groups,
                                                                    QString keyPrefix, AiCreateSubmit onSubmit,
                                                                    QString title);

}  // namespace orvo
