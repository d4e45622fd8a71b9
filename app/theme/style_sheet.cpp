/*
 * Builds the text of a Qt style sheet for one palette and colour scheme. A template holds the
 * rules with placeholders for colours, font sizes and the arrow image, and buildStyleSheet fills
 * them in passes. The generated pill and tint rules go in first, because the pill rules hold
 * placeholders of their own; then come sizes, colours and last the path of the arrow picture. That
 * picture lies in a temporary folder that lives as long as the process. Many measures and
 * percentages are repeated in style_paint.cpp and have to be changed in both.
 */
#include "theme/style_sheet.h"

#include "theme/icons.h"
#include "theme/theme.h"

#include <QHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace orvo {

namespace {

// The sheet is written once with placeholders, so that the rules read like a style sheet:
//   @name       a colour (a token, a scheme role or a fixed colour)
//   @name/NN    that colour at NN % opacity
//   @pt(X)      a font size of X logical pixels, in points
//   %ARROW%     the drop-down arrow image
// Sizes in px are logical pixels. `min-height` counts the content box only: a button's minimum
// outer height is min-height + vertical padding + borders.
const char* const kTemplate = R"QSS(
/* ---- buttons: filled (default), text, outlined, danger, success, floating action ---- */
QPushButton {
    background: @accent;
    color: @onAccent;
    border: none;
    border-radius: 9px;
    padding: 15px 22px;
    min-height: 16px;
    font-size: @pt(13.5);
    font-weight: 600;
}
QPushButton:hover { background: @accentHover; }
QPushButton:pressed, QPushButton:checked { background: @accentDark; }

QPushButton[variant="text"] {
    background: transparent;
    color: @accent;
    padding: 12px 16px;
    min-height: 18px;
}
QPushButton[variant="text"]:hover { background: @accent/8; }
QPushButton[variant="text"]:pressed { background: @accent/14; }
/* a destructive action (the selection bar's "Delete") reads in red, like its icon */
QPushButton[variant="text"][tone="danger"] { color: @error; }
QPushButton[variant="text"][tone="danger"]:hover { background: @error/8; }
QPushButton[variant="text"][tone="danger"]:pressed { background: @error/14; }

QPushButton[variant="outlined"] {
    background: transparent;
    color: @text;
    border: 1px solid @border;
    padding: 14px 21px;
    min-height: 16px;
}
QPushButton[variant="outlined"]:hover { background: @text/5; }
QPushButton[variant="outlined"]:pressed { background: @text/10; }
QPushButton[variant="outlined"][tone="danger"] { color: @error; border-color: @error; }
QPushButton[variant="outlined"][tone="danger"]:hover { background: @error/8; }
QPushButton[variant="outlined"][tone="danger"]:pressed { background: @error/14; }

QPushButton[variant="danger"] { background: @error; color: @onAccent; }
QPushButton[variant="danger"]:hover { background: @errorHover; }
QPushButton[variant="danger"]:pressed { background: @errorPressed; }

QPushButton[variant="success"] { background: @success; color: @onAccent; }
QPushButton[variant="success"]:hover { background: @successHover; }
QPushButton[variant="success"]:pressed { background: @successPressed; }

QPushButton[variant="fab"] {
    background: @accent;
    color: @onAccent;
    border-radius: 16px;
    padding: 16px;
    min-height: 24px;
    min-width: 24px;
}

QPushButton:disabled,
QPushButton[variant="danger"]:disabled,
QPushButton[variant="success"]:disabled,
QPushButton[variant="fab"]:disabled { background: @text/12; color: @text/38; }
QPushButton[variant="text"]:disabled { background: transparent; color: @text/38; }
QPushButton[variant="outlined"]:disabled { background: transparent; color: @text/38; border-color: @text/12; }

/* ---- keyboard focus: a ring drawn inside the button's own size (border in, padding out) ---- */
QPushButton:focus { border: 2px solid @accentDark; padding: 13px 20px; }
QPushButton[variant="text"]:focus { border: 2px solid @accent; padding: 10px 14px; }
QPushButton[variant="text"][tone="danger"]:focus { border-color: @error; }
QPushButton[variant="outlined"]:focus { border: 2px solid @accent; padding: 13px 20px; }
QPushButton[variant="outlined"][tone="danger"]:focus { border-color: @error; }
@tints
QPushButton[variant="fab"]:focus { border: 2px solid @accentDark; padding: 14px; }

/* ---- icon buttons ---- */
QToolButton {
    background: transparent;
    color: @muted;
    border: none;
    border-radius: 8px;
    padding: 6px;
}
QToolButton:hover { background: @text/8; color: @text; }
QToolButton:pressed { background: @text/12; }
/* Icon buttons take the focus from the keyboard only: the ring shows where Tab has arrived. */
QToolButton:focus { background: @text/10; border: 2px solid @accent; padding: 4px; }
QToolButton:checked { background: @accent/16; color: @accent; }
QToolButton:disabled { color: @muted/50; background: transparent; }

/* ---- chips ---- */
QPushButton[chip="true"], QToolButton[chip="true"] {
    background: @field;
    color: @text;
    border: 1px solid @border;
    border-radius: 16px;
    padding: 6px 12px;
    min-height: 18px;
    font-size: @pt(12.5);
    font-weight: 400;
}
QPushButton[chip="true"]:hover, QToolButton[chip="true"]:hover { background: @cardHover; }
QPushButton[chip="true"]:checked, QToolButton[chip="true"]:checked { background: @accent/22; color: @text; }
QPushButton[chip="true"]:disabled, QToolButton[chip="true"]:disabled { color: @text/38; background: @field; }
QPushButton[chip="true"]:focus, QToolButton[chip="true"]:focus { border: 2px solid @accent; padding: 5px 11px; }

/* ---- text inputs ---- */
QLineEdit, QAbstractSpinBox, QComboBox {
    background: @field;
    border: 1px solid @border;
    border-radius: 9px;
    padding: 9px 12px;
    min-height: 18px;
    font-size: @pt(14);
}
QTextEdit, QPlainTextEdit {
    background: @field;
    border: 1px solid @border;
    border-radius: 9px;
    padding: 6px 8px;
    font-size: @pt(14);
}
QLineEdit:focus, QAbstractSpinBox:focus, QComboBox:focus, QComboBox:on,
QTextEdit:focus, QPlainTextEdit:focus { border-color: @accent; }
QLineEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled,
QTextEdit:disabled, QPlainTextEdit:disabled { color: @muted; background: @field/60; }
QLineEdit[invalid="true"], QTextEdit[invalid="true"], QPlainTextEdit[invalid="true"] { border-color: @error; }
/* A compact search box (title bar): 30 high, small text. */
QLineEdit[variant="search"] {
    padding: 0px 8px 0px 2px;
    min-height: 0px;
    border-radius: 8px;
    font-size: @pt(12.5);
}
QComboBox::drop-down {
    subcontrol-origin: padding;
    subcontrol-position: center right;
    border: none;
    width: 24px;
}
QComboBox::down-arrow { image: url(%ARROW%); width: 18px; height: 18px; }
QComboBox QAbstractItemView {
    background: @cardHover;
    color: @text;
    border: 1px solid @border;
    selection-background-color: @accent/16;
    selection-color: @text;
    outline: 0;
    padding: 4px;
}

QCheckBox, QRadioButton { color: @text; spacing: 8px; }
QCheckBox:focus, QRadioButton:focus { color: @accent; }

/* ---- surfaces ---- */
QWidget[surface="page"] { background: @bg; }
QWidget[surface="sidebar"] { background: @sidebar; }
QWidget[surface="card"] {
    background: @card;
    border: 1px solid @border;
    border-radius: 12px;
}
QWidget[surface="card"][hoverable="true"]:hover { background: @cardHover; }
QWidget[surface="field"] {
    background: @field;
    border: 1px solid @border;
    border-radius: 10px;
}
QWidget[surface="accentTint"] {
    background: @accent/12;
    border: 1px solid @accent/45;
    border-radius: 10px;
}
QWidget[surface="warningTint"] {
    background: @warning/10;
    border: 1px solid @warning/50;
    border-radius: 10px;
}
/* A failure told in a box (the sign-in error). */
QLabel[surface="errorTint"] {
    background: @error/12;
    color: @error;
    border: 1px solid @error/40;
    border-radius: 8px;
    padding: 10px 12px;
}
QDialog { background: @card; }
QWidget[surface="dialog"] { background: @card; border-radius: 14px; }
QWidget[surface="sheet"] {
    background: @card;
    border-top-left-radius: 16px;
    border-top-right-radius: 16px;
}
QWidget[surface="snackbar"] {
    background: @cardHover;
    border-radius: 8px;
    padding: 12px 16px;
}
QWidget[surface="snackbar"] QLabel { color: @text; }
/* A one-line notice across the window. */
QWidget[surface="banner"] { background: @warning/16; border-bottom: 1px solid @warning/40; }
QWidget[surface="banner"] QLabel { color: @text; }
/* Texts and buttons on a coloured band of fixed colours (the live-call card's header). */
QWidget[surface="colourBand"] QLabel { color: #FFFFFF; }
QWidget[surface="colourBand"] QToolButton:hover { background: rgba(255, 255, 255, 40); }
QWidget[surface="colourBand"] QToolButton:focus { background: rgba(255, 255, 255, 50); border: 2px solid #FFFFFF; padding: 4px; }

QFrame[divider="horizontal"] { background: @border; border: none; min-height: 1px; max-height: 1px; }
QFrame[divider="vertical"] { background: @border; border: none; min-width: 1px; max-width: 1px; }

/* ---- menus and tooltips ---- */
QMenu {
    background: @cardHover;
    color: @text;
    border: 1px solid @border;
    border-radius: 10px;
    padding: 6px 0px;
    font-size: @pt(14);
}
QMenu::item { background: transparent; padding: 8px 22px 8px 14px; margin: 0px 6px; border-radius: 6px; }
QMenu::item:selected { background: @text/8; }
QMenu::item:disabled { color: @muted; }
QMenu::separator { height: 1px; background: @border; margin: 6px 0px; }
QToolTip {
    background: @cardHover;
    color: @text;
    border: 1px solid @border;
    padding: 6px 8px;
}

/* ---- labels ---- */
QLabel[tone="muted"] { color: @muted; }
QLabel[tone="accent"] { color: @accent; }
QLabel[tone="accentDark"] { color: @accentDark; }
QLabel[tone="danger"] { color: @error; }
QLabel[tone="success"] { color: @success; }
QLabel[tone="warning"] { color: @warning; }
QLabel[textStyle="appBarTitle"] { color: @text; font-size: @pt(19); font-weight: 700; }
QLabel[textStyle="dialogTitle"] { color: @text; font-size: @pt(16); font-weight: 700; }
QLabel[textStyle="caption"] { color: @muted; font-size: @pt(12); }
@pills

/* ---- lists and tables ---- */
QAbstractItemView {
    background: @card;
    alternate-background-color: @cardHover;
    color: @text;
    border: none;
    gridline-color: @border;
    selection-background-color: @accent/16;
    selection-color: @text;
    outline: 0;
}
QHeaderView { background: transparent; }
QHeaderView::section {
    background: @card;
    color: @muted;
    border: none;
    border-bottom: 1px solid @border;
    padding: 8px 10px;
    font-weight: 600;
}
QTableCornerButton::section { background: @card; border: none; }

/* ---- tabs (segmented choices) ---- */
QTabWidget::pane { border: none; }
QTabBar::tab {
    background: transparent;
    color: @muted;
    border: none;
    border-bottom: 2px solid transparent;
    padding: 8px 16px;
    font-size: @pt(13.5);
    font-weight: 600;
}
QTabBar::tab:selected { color: @accent; border-bottom-color: @accent; }
QTabBar::tab:hover:!selected { color: @text; }

/* ---- progress and scroll bars ---- */
QProgressBar {
    background: @accent/18;
    border: none;
    border-radius: 3px;
    color: @text;
    text-align: center;
}
QProgressBar::chunk { background: @accent; border-radius: 3px; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 0px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0px; }
QScrollBar::handle:vertical { background: @muted/35; border-radius: 3px; min-height: 32px; margin: 2px; }
QScrollBar::handle:horizontal { background: @muted/35; border-radius: 3px; min-width: 32px; margin: 2px; }
QScrollBar::handle:hover { background: @muted/55; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
)QSS";

// The fixed tones of status pills; other colours are painted by the pill itself.
struct PillTone {
    const char* name;
    // A key of the colour table in buildStyleSheet, not a colour value: pillRules writes it behind
    // an @ and the colour pass resolves it. A name that is not in the table would stay in the
    // sheet unresolved.
    const char* colour;
};
// pillColour in style_paint.cpp makes the same pairs, such as grey with neutral, so a new pill
// needs an entry in both.
constexpr PillTone kPillTones[] = {
    {"amber", "warning"}, {"green", "success"}, {"red", "error"},
    {"grey", "neutral"},  {"violet", "secondary"}, {"accent", "accent"},
};

// Has the same formula as blend in style_paint.cpp, so the shades agree for equal inputs. A
// channel of 0.50 becomes 0.44 with black at 0.12 and 0.54 with white at 0.08. Alpha is not mixed:
// the result is opaque.
QColor blend(const QColor& base, const QColor& over, qreal amount)
{
    return QColor::fromRgbF(base.redF() + (over.redF() - base.redF()) * amount,
                            base.greenF() + (over.greenF() - base.greenF()) * amount,
                            base.blueF() + (over.blueF() - base.blueF()) * amount);
}

// Writes a colour in a form that style sheets read. Opaque colours become #RRGGBB, which has no
// room for alpha. Others get their alpha as a whole number from 0 to 255, not as a fraction, so 60
// % of an opaque colour ends in 153.
QString cssColour(const QColor& c)
{
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb).toUpper();
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// The fixed tints of outlined tool-bar buttons (property "tint"): text and icon in the colour, the
// background at 10 % and the border at 35 % of it.
struct ButtonTint {
    const char* name;
    QRgb colour;
};
// The same four values as in tintColour in style_paint.cpp, which needs the same change when one
// is altered or added.
constexpr ButtonTint kButtonTints[] = {
    {"blue", 0x3B82F6}, {"green", 0x16A34A}, {"amber", 0xF59E0B}, {"indigo", 0x6366F1},
};

// Makes four rules for each tint, with finished colours instead of @names, since the tints have no
// entry in the colour table. They land at @tints, below the outlined rules. There the base rule
// weighs as much as the outlined :disabled rule and comes later, so a disabled tinted button keeps
// its colours.
QString tintRules()
{
    QString rules;
    for (const ButtonTint& tint : kButtonTints) {
        const QString selector = QStringLiteral("QPushButton[variant=\"outlined\"][tint=\"%1\"]").arg(QLatin1String(tint.name));
        const QColor c(tint.colour);
        // Works on a copy, so c stays opaque for the text colour. Takes a fraction rather than a
        // percentage: for the blue tint, at(0.22) gives rgba(59, 130, 246, 56).
        const auto at = [&c](qreal opacity) { QColor t = c; t.setAlphaF(opacity); return cssColour(t); };
        // The pressed and checked rule follows the hover rule because both have equal weight and
        // the later one wins while the mouse is over the button. The focus rule sets just the
        // colour; the 2px width comes from the outlined :focus rule.
        rules += QStringLiteral("%1 { color: %2; background: %3; border-color: %4; }\n"
                                "%1:hover { background: %5; }\n"
                                "%1:pressed, %1:checked { background: %6; }\n"
                                "%1:focus { border-color: %2; }\n")
                     .arg(selector, cssColour(c), at(0.10), at(0.35), at(0.16), at(0.22));
    }
    return rules;
}

// Makes one rule per pill whose text still holds placeholders. For amber it has background:
// @warning/14, color: @warning and font-size: @pt(11.5), so the rules must be in the sheet before
// the size and colour passes run.
QString pillRules()
{
    QString rules;
    for (const PillTone& tone : kPillTones) {
        // %2 is followed by a slash or a semicolon, never by a digit. QString::arg reads up to two
        // digits as the marker's number, so %214 would be taken as marker 21.
        rules += QStringLiteral(
                     "QLabel[pill=\"%1\"] { background: @%2/14; color: @%2; border-radius: 10px; "
                     "padding: 4px 9px; font-size: @pt(11.5); font-weight: 600; }\n")
                     .arg(QLatin1String(tone.name), QLatin1String(tone.colour));
    }
    return rules;
}

// Style sheets take images only from files: the drop-down arrow of combo boxes is the icon
// font's glyph, written once per colour into a folder of this process (with a double-size twin
// for high-density screens), removed at exit.
QString arrowImage(const QColor& colour)
{
    // Static, so that one folder serves all calls. QTemporaryDir deletes its folder when it is
    // destroyed; a local one would vanish on return and leave the sheet pointing at nothing.
    static QTemporaryDir dir;
    // Without a folder the sheet is still built, with an empty url() for the arrow.
    if (!dir.isValid())
        return {};
    // The name carries the full colour, alpha included, as eight hex digits padded with zeros, so
    // that different colours get different files. An opaque #808080 gives expand_more-ff808080.
    const QString base = QStringLiteral("expand_more-%1").arg(colour.rgba(), 8, 16, QLatin1Char('0'));
    const QString path = dir.filePath(base + QStringLiteral(".png"));
    // A colour seen before is not drawn again. The test looks at the single-size file alone, which
    // is enough because that one is written after its twin.
    if (!QFile::exists(path)) {
        // Qt finds a file with @2x before the extension by itself on high-density screens, so the
        // sheet names the plain file alone. The 18 matches the size in the template's down-arrow
        // rule.
        icons::pixmap(QStringLiteral("expand_more"), colour, 18, 2.0).save(dir.filePath(base + QStringLiteral("@2x.png")));
        icons::pixmap(QStringLiteral("expand_more"), colour, 18, 1.0).save(path);
    }
    // The path goes in with forward slashes, since a backslash in a style sheet starts an escape.
    return QDir::fromNativeSeparators(path);
}

// `text` with every match of `re` replaced by what `replacement` makes of it.
template <typename Fn>
QString substitute(const QString& text, const QRegularExpression& re, Fn replacement)
{
    QString out;
    out.reserve(text.size() + 1024);
    qsizetype last = 0;
    // Matches come from left to right, without overlap, out of the unchanged input. Inserted text
    // is not searched again, so a replacement that itself looks like a placeholder stays as it is
    // in this pass.
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += replacement(m);
        last = m.capturedEnd();
    }
    // The rest after the last match. With no match at all, last is still 0 and this copies the
    // entire text.
    out += QStringView(text).mid(last);
    return out;
}

}  // namespace

// Surfaces, text and accent come from the palette, the error, secondary and on-accent colours from
// the scheme; success, warning and neutral are constants. The text is built anew on each call, so
// a change of palette means calling it again.
QString buildStyleSheet(const ThemePalette& p, const ColorScheme& s)
{
    const QColor white(kOnAccentRgb);
    const QColor black(Qt::black);
    const QColor success(kSuccessRgb);
    // Keys are case-sensitive and must consist of letters, because the colour pass reads a name as
    // a run of letters from A to Z in either case. A key with a digit or hyphen would never be
    // found.
    const QHash<QString, QColor> colours = {
        {QStringLiteral("bg"), p.bg},
        {QStringLiteral("sidebar"), p.sidebar},
        {QStringLiteral("card"), p.card},
        {QStringLiteral("cardHover"), p.cardHover},
        {QStringLiteral("field"), p.field},
        {QStringLiteral("border"), p.border},
        {QStringLiteral("text"), p.text},
        {QStringLiteral("muted"), p.muted},
        {QStringLiteral("accent"), p.accent},
        {QStringLiteral("accentDark"), p.accentDark},
        {QStringLiteral("onAccent"), s.onPrimary},
        {QStringLiteral("secondary"), s.secondary},
        {QStringLiteral("error"), s.error},
        {QStringLiteral("success"), success},
        {QStringLiteral("warning"), QColor(kWarningRgb)},
        {QStringLiteral("neutral"), QColor(kNeutralRgb)},
        // Hover lays the content colour over the fill at 8 %, pressing darkens by 12 %.
        {QStringLiteral("accentHover"), blend(p.accent, white, 0.08)},
        {QStringLiteral("errorHover"), blend(s.error, white, 0.08)},
        {QStringLiteral("errorPressed"), blend(s.error, black, 0.12)},
        {QStringLiteral("successHover"), blend(success, white, 0.08)},
        {QStringLiteral("successPressed"), blend(success, black, 0.12)},
    };

    QString sheet = QString::fromUtf8(kTemplate);
    // Replaces the text @pills wherever it stands, so a colour name must not begin with pills, nor
    // with tints because of the next line.
    sheet.replace(QStringLiteral("@pills"), pillRules());
    sheet.replace(QStringLiteral("@tints"), tintRules());

    // Runs before the colour pass, whose pattern would also match the @pt and look for a colour of
    // that name. The expression is static so that it is compiled once.
    static const QRegularExpression sizeRe(QStringLiteral("@pt\\(([0-9.]+)\\)"));
    sheet = substitute(sheet, sizeRe, [](const QRegularExpressionMatch& m) {
        // Three decimals keep sizes from being rounded to whole points. QString::number writes a
        // decimal point whatever the locale, as the sheet's syntax requires.
        return QString::number(logicalPxToPt(m.captured(1).toDouble()), 'f', 3) + QStringLiteral("pt");
    });

    // Group 1 is the name, group 2 the optional percentage: accent and 16 in @accent/16, border
    // and nothing in @border. The name takes as many letters as it can, so @accentDark is not read
    // as @accent with Dark left behind.
    static const QRegularExpression colourRe(QStringLiteral("@([A-Za-z]+)(?:/([0-9]+))?"));
    QString out = substitute(sheet, colourRe, [&colours](const QRegularExpressionMatch& m) {
        const auto found = colours.constFind(m.captured(1));
        if (found == colours.constEnd())
            return m.captured(0);  // left visible, so a misspelt name shows up in the sheet
        QColor c = *found;
        // The percentage scales the alpha the colour already has, as withOpacity does in
        // style_paint.cpp: @field/60 turns an opaque field colour into one with alpha 153.
        if (!m.captured(2).isEmpty())
            c.setAlphaF(c.alphaF() * m.captured(2).toInt() / 100.0);
        return cssColour(c);
    });
    // After the colours: a folder name may hold an "@".
    out.replace(QStringLiteral("%ARROW%"), arrowImage(p.muted));
    return out;
}

}  // namespace orvo
