#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvo {

// One line of text in a given font that shrinks (never grows) to fit its width.
class FitText : public QWidget {
    Q_OBJECT
public:
    FitText(const QString& text, const QFont& font, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    // Drawn in the main text colour unless given.
    void setColour(const QColor& colour);

    // The font the text is drawn in at `width`: the given font, scaled down until it fits (not
    // below half its size).
    QFont fittedFont(int width) const;
    // Whether the text is cut at the current width even in the smallest font it may take.
    bool isCut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    std::optional<QColor> m_colour;
};

}  // namespace orvo
