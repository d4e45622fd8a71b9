#pragma once

// Small painted pieces of the generic list page.

#include <QCheckBox>
#include <QPainterPath>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVariantAnimation;

namespace orvo {

// A thin indeterminate progress bar in the accent colour. It keeps its height while idle (so the
// page does not jump) and paints and animates only while active.
class LoadingBar : public QWidget {
    Q_OBJECT
public:
    explicit LoadingBar(QWidget* parent = nullptr, int thickness = 2);

    void setActive(bool active);
    bool isActive() const { return m_active; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void syncAnimation();

    bool m_active = false;
    qreal m_phase = 0;
    QVariantAnimation* m_animation;
};

// A check box drawn like the check boxes of tables, so that rows, cards and tables match.
class RowCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit RowCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
};

// A band tinted with the accent colour (the selection bar).
class AccentBand : public QWidget {
    Q_OBJECT
public:
    explicit AccentBand(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A row of chips that scrolls sideways when it is narrower than its chips. An arrow at each end
// that has more chips shows that it scrolls (and scrolls it a step); the wheel scrolls it too,
// and a chip that takes the keyboard focus is scrolled into view.
class ChipStrip : public QWidget {
    Q_OBJECT
public:
    explicit ChipStrip(QWidget* parent = nullptr);

    // The chips, in order (a chip is made a child of the strip's row).
    void setChips(const QList<QPushButton*>& chips);
    QScrollArea* area() const { return m_area; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrollBy(int dx);
    void updateArrows();

    QScrollArea* m_area;
    QWidget* m_row;
    QHBoxLayout* m_chips;
    QToolButton* m_back;
    QToolButton* m_forward;
};

// A bulk action of the selection bar: a flat button with an icon and a label, both red for an
// action that destroys (delete), both in the accent colour otherwise.
QPushButton* bulkActionButton(const QString& icon, const QString& label, bool destructive, QWidget* parent);

// Rounds the corners of a card whose children fill it edge to edge: laid over the card, it
// paints the colour behind the card outside each rounded corner, and the card's border over
// the children.
class CardCornerMask : public QWidget {
    Q_OBJECT
public:
    explicit CardCornerMask(QWidget* card, int radius = 12);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor outsideColour() const;

    QWidget* m_card;
    int m_radius;
    QPainterPath m_outside;  // the parts outside the rounded corners, for m_outsideFor
    QSize m_outsideFor;
};

}  // namespace orvo
