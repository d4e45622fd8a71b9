#pragma once

// The dialog in which the server's AI writes a new record (a campaign, a message template, a
// social post): the user picks one category tile, may add wishes in free text, and presses
// Generate. The dialog posts { <body key>: the tile's key, "additionalInfo": the trimmed text }
// to the caller's endpoint and, once the server accepted, closes with the server's whole answer
// envelope, unread: the server stores the new record itself, and the caller reloads (or opens
// it). A failure is shown in the dialog, which keeps the choice and the text for another try.
// While a request runs the dialog cannot be closed in any way, so a started generation always
// reaches its caller.
//
//     auto shown = showAiGenerateModal(this, QStringLiteral("/marketing-posts/campaigns/generate-ai"),
//                                      i18n::trM(QStringLiteral("mkt2.aiInfoHintCampaign")),
//                                      QStringLiteral("mkt2.ccat."), QStringLiteral("category"),
//                                      i18n::trM(QStringLiteral("mkt2.selectCampaignCategory")),
//                                      campaignAiTiles(), i18n::trM(QStringLiteral("mkt2.aiCampaignTitle")));
//     if (const std::optional<QJsonObject> answer = co_await std::move(shown))
//         ...snack bar "mkt2.generated", reload...

#include "utils/ordered_json.h"
#include "widgets/views/saving_form_state.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace orvo {

class DialogHeader;

// One category tile: the key sent to the server (also the end of its label's translation key,
// after the caller's prefix) and its Material Icons glyph.
struct AiTileDef {
    QString key;
    QString icon;
};

// The four tile lists, in display order, with their label prefixes:
const QList<AiTileDef>& postAiTiles();              // social posts, "mkt2.pcat."
const QList<AiTileDef>& campaignAiTiles();          // campaigns, "mkt2.ccat."
const QList<AiTileDef>& emailTemplateAiTiles();     // e-mail templates, "mkt2.ttype."
const QList<AiTileDef>& smsViberTemplateAiTiles();  // SMS and Viber templates, "mkt2.ttype."

// The dialog's state: the tiles, the chosen one, the extra text, and the request (busy, the
// failure's text, the accepted answer) through SavingFormState.
class AiGenerateState : public SavingFormState {
    Q_OBJECT
public:
    AiGenerateState(QString endpoint, QString labelPrefix, QString bodyKey, QList<AiTileDef> tiles,
                    QObject* parent = nullptr);

    const QList<AiTileDef>& tiles() const { return m_tiles; }
    // The label of tile `index`: the marketing table's text of the prefix and its key.
    QString labelOf(int index) const;
    // The key of the chosen tile; nothing until one is chosen.
    const std::optional<QString>& selected() const { return m_selected; }
    // Chooses the tile of `key` (an unknown key changes nothing; the chosen one again keeps it).
    // Nothing changes while a request runs. The error shown stays.
    void choose(const QString& key);
    const QString& info() const { return m_info; }
    // What the user typed; announces nothing (the field shows it already).
    void setInfo(const QString& text) { m_info = text; }
    // Generate may be pressed: a tile is chosen and no request runs.
    bool canGenerate() const { return m_selected.has_value() && !busy() && !isSaved(); }

    // The request body: the body key with the chosen tile's key, then "additionalInfo".
    OrderedJsonObject body() const;
    // Sends the request unless no tile is chosen or one runs; true once the server accepted.
    [[nodiscard]] QCoro::Task<bool> generate() { return save(); }

private:
    QString m_endpoint;
    QString m_labelPrefix;
    QString m_bodyKey;
    QList<AiTileDef> m_tiles;
    std::optional<QString> m_selected;
    QString m_info;
};

// The dialog's content. It closes its dialog with the answer envelope (a QJsonObject).
class AiGenerateView : public QWidget {
    Q_OBJECT
public:
    // `state` is taken over (made a child of the view).
    AiGenerateView(AiGenerateState* state, QString title, QString subtitle, QString hint, QWidget* parent = nullptr);

    AiGenerateState* state() const { return m_state; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void render();

    AiGenerateState* m_state;
    DialogHeader* m_header;
    QList<QAbstractButton*> m_tiles;
    QPlainTextEdit* m_info;
    QLabel* m_error;
    QProgressBar* m_progress;
    QLabel* m_generating;
    QPushButton* m_generate;
    bool m_busyShown = false;
};

// Opens the dialog over the window of `context` (at most 720 wide; a click outside or Escape
// closes it while no request runs). Gives the server's whole success envelope; nothing when the
// dialog was closed without a successful generation. `hint`, `subtitle` and `title` are already
// translated; `labelPrefix` is the translation-key prefix of the tiles' labels.
[[nodiscard]] QCoro::Task<std::optional<QJsonObject>> showAiGenerateModal(QWidget* context, QString endpoint,
                                                                          QString hint, QString labelPrefix,
                                                                          QString bodyKey, QString subtitle,
                                                                          QList<AiTileDef> tiles, QString title);

}  // namespace orvo
