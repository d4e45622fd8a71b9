#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace orvo {

// A small read-only chip of the automation views: an optional icon and a plain text in one
// colour, on that colour at 13 % with rounded corners (run outcomes, message placeholders).
class TintChip : public QWidget {
    Q_OBJECT
public:
    // An empty text leaves the icon alone on a square tile.
    TintChip(const QString& text, const QString& iconName, const QColor& colour, QWidget* parent = nullptr,
             int iconSize = 11);

    QString text() const { return m_text; }
    QString iconName() const { return m_iconName; }
    QColor colour() const { return m_colour; }
    void setTextFont(const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The style sheet may set the font once the chip is shown: the size follows it.
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    QString m_iconName;
    QColor m_colour;
    int m_iconSize;
};

}  // namespace orvo
