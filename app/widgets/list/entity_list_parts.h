#pragma once

// Small painted pieces of the generic list page.

#include <QCheckBox>
#include <QPainterPath>
#include <QWidget>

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
