#pragma once

// The AI image dialog: one of eight styles, optional extra instructions, and the request that
// has the server make the image; it closes with true once the server made it.

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvo {

class CardGrid;
class Spinner;

struct AiImageStyleDef {
    QString key;
    QString labelKey;
    QString descriptionKey;
    QString icon;
};

// The styles, in the order the dialog offers them.
const QList<AiImageStyleDef>& aiImageStyles();

class MediaAiImageState : public QObject {
    Q_OBJECT
public:
    using Sender = std::function<QCoro::Task<QJsonObject>(QJsonObject body)>;

    explicit MediaAiImageState(QObject* parent = nullptr);

    const std::optional<QString>& style() const { return m_style; }
    bool generating() const { return m_generating; }
    const std::optional<QString>& error() const { return m_error; }
    bool canGenerate() const { return m_style.has_value() && !m_generating; }

    // Ignored while generating.
    void chooseStyle(const QString& key);
    // POST "/media/generate-ai-image" with "style" and the trimmed "additionalPrompt"; true once
    // the server made the image. A failure goes back to the choices with its text in error().
    [[nodiscard]] QCoro::Task<bool> generate(QString instructions);

    // Tests: where the request goes (ApiClient::post by default).
    void setSender(Sender sender) { m_sender = std::move(sender); }

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_style;
    bool m_generating = false;
    std::optional<QString> m_error;
    Sender m_sender;
};

class MediaAiImageDialog : public QWidget {
    Q_OBJECT
public:
    explicit MediaAiImageDialog(QWidget* parent = nullptr);

    MediaAiImageState* state() const { return m_state; }
    CardGrid* styleGrid() const { return m_styles; }
    [[nodiscard]] QCoro::Task<> generate();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void render();
    QWidget* styleTile(int index, QWidget* parent) const;
    // The widest word of the styles' names and descriptions, in the fonts their tiles use.
    int widestStyleWord() const;

    MediaAiImageState* m_state;
    CardGrid* m_styles;
    QPlainTextEdit* m_instructions;
    QWidget* m_busyLine;
    QPushButton* m_cancel;
    QPushButton* m_generate;
    std::optional<QString> m_styleShown;
};

// Shows the dialog over the window of `context` (a click outside does not close it); true when
// the server made an image.
[[nodiscard]] QCoro::Task<bool> showAiImageDialog(QWidget* context);

}  // namespace orvo
