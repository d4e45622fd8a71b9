#pragma once

#include <QLabel>
#include <QString>

namespace orvo {

// One line of plain text cut with an ellipsis where its width ends. Styled like any label (tone,
// text style, font), never read as rich text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_fullText; }
    // What is drawn at the current width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_fullText;
};

}  // namespace orvo
