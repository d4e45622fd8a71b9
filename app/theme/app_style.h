#pragma once

// The program's look: a style over Fusion that draws buttons, fields, chips, pills, tabs, check
// boxes, menus, scroll bars, tool tips, table headers, cards and frames from the colour tokens.
// Widgets pick a look through the dynamic properties theme.h lists; the style reads them when it
// polishes a widget (setStyleProperty re-polishes), so a screen never sets a style sheet.
//
// Measuring is part of the look: a control's size is its content, its padding and its border,
// exactly as before, so layouts do not move when the look changes.

#include <QProxyStyle>

namespace orvo {

namespace style {
struct Look;
}

class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    // The colours the style handed to widgets' palettes follow the current tokens (after a theme
    // change; the drawing itself reads the tokens whenever it draws).
    void refreshColours();

    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    void polish(QApplication* app) override;
    void unpolish(QApplication* app) override;
    using QProxyStyle::polish;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents, const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    void applyPalette(QWidget* widget, const style::Look& look, bool hadColours) const;
    QSize menuItemSize(const QStyleOption* option, const QSize& contents, const QWidget* widget) const;
    QSize tabSize(const QStyleOption* option, const QSize& contents, const QWidget* widget) const;
    QSize headerSectionSize(const QStyleOption* option, const QSize& contents, const QWidget* widget) const;
    void drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawTab(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawHeader(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawScrollBar(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;
    QRect scrollBarRect(const QStyleOptionComplex* option, SubControl sub) const;
};

}  // namespace orvo
