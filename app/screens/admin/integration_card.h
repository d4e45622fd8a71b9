#pragma once

// One card of the integrations hub: a tinted tile with the service's icon, its title, what it
// is for, and "Manage" with an arrow. Under the pointer its border takes the accent colour and it
// rises a little over a soft shadow, eased in and out. The grid it lies in handles clicks and
// the keyboard.

#include <QColor>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace orvo {

struct IntegrationCardDef {
    QString icon;  // Material Icons glyph name
    QColor color;
    QString title;        // already translated
    QString description;  // already translated
    std::function<void()> onTap;
};

class IntegrationCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoverMs = 160;
    static constexpr int kLift = 2;
    // The room around the card's face for the lift and the shadow.
    static constexpr int kShadowRoom = 10;

    explicit IntegrationCard(IntegrationCardDef def, QWidget* parent = nullptr);

    const IntegrationCardDef& def() const { return m_def; }
    bool isHovered() const { return m_hovered; }
    // 0 at rest, 1 fully raised; moves over kHoverMs.
    qreal raise() const { return m_raise; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);
    void placeContent();

    IntegrationCardDef m_def;
    bool m_hovered = false;
    qreal m_raise = 0;
    QVariantAnimation m_animation;
    QVBoxLayout* m_column = nullptr;
};

}  // namespace orvo
