#pragma once

#include "theme/theme.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace orvo {

// What a pill shows: a label in a colour, optionally led by a dot of that colour.
struct PillStyle {
    QString label;
    QColor colour;
    bool dot = true;

    bool operator==(const PillStyle&) const = default;
};

// The small coloured status label of lists and detail views: a capsule filled with the colour
// at 14 %, the label in the colour, semi-bold, led by a 6-pixel dot when asked for. Its label is
// as a rule the program's own word (a status), so the pill never gives up any of its width: the
// texts beside it give way instead. A pill that shows outside text (a tag, a status name someone
// configured) may be let elide (setElides): short of room it then cuts its label with an ellipsis,
// the whole label being its tool tip. Item delegates draw the same look through sizeFor() and
// paint().
class Pill : public QWidget {
    Q_OBJECT
public:
    Pill(const QString& label, const QColor& colour, bool dot = true, QWidget* parent = nullptr);
    // A pill in a theme token's colour: it follows theme changes by itself.
    Pill(const QString& label, Token colour, bool dot = true, QWidget* parent = nullptr);
    explicit Pill(const PillStyle& style, QWidget* parent = nullptr);

    QString label() const { return m_label; }
    // The colour the pill is drawn in now.
    QColor colour() const;
    bool hasDot() const { return m_dot; }
    // Lets the pill give way down to a letter and an ellipsis (outside text only).
    void setElides(bool elides);
    bool elides() const { return m_elides; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The pill's font, derived from `base`.
    static QFont pillFont(const QFont& base);
    static QSize sizeFor(const QString& label, bool dot, const QFont& base);
    // Draws the pill with its top-left corner at `topLeft`; the label is elided to `maxWidth`
    // when given.
    static void paint(QPainter* painter, const QPoint& topLeft, const QString& label, const QColor& colour,
                      bool dot, const QFont& base, int maxWidth = -1);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QColor m_colour;
    std::optional<Token> m_token;
    bool m_dot = true;
    bool m_elides = false;
};

}  // namespace orvo
