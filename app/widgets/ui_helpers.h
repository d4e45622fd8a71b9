#pragma once

// Small building blocks the shared widgets draw with: sized fonts, plain-text labels, dividers
// and tinted colours.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QBoxLayout;
class QFontMetrics;
class QStackedLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

namespace orvo::ui {

// `base` at `px` logical pixels (converted to points, as the style sheet does), with `weight`
// when given.
QFont sizedFont(const QFont& base, qreal px, int weight = -1);
// The system's fixed-width font at `px` logical pixels (numbers, codes, addresses).
QFont monoFont(const QFont& base, qreal px);

// A label that shows `text` literally (never as rich text).
QLabel* plainLabel(const QString& text, QWidget* parent);

// The advance of the widest word of `text` (words part at white space): the least width on which
// the text wraps without breaking a word.
int widestWord(const QFontMetrics& metrics, const QString& text);

// A one-pixel line in the border colour.
QFrame* horizontalDivider(QWidget* parent);

// A flat text button (the "text" variant) that Enter does not press unless it has the focus.
QPushButton* textButton(const QString& text, const QString& objectName, QWidget* parent);

// Names `button` with `text`: as its label, or, when `compact` (a narrow window where labels would
// crowd the row), only as its tool tip and accessible name, the icon standing alone.
void nameButton(QPushButton* button, const QString& text, bool compact);

// `text` as it fits on `button` when the button may be at most `width` wide (its padding and
// icon taken off): whole, or cut with an ellipsis. The caller shows the whole text as the tool tip
// when it was cut.
QString fittedButtonText(const QPushButton* button, const QString& text, int width);

// A row of buttons kept to the right edge (a dialog's Cancel and Save), in the order given; a
// width too short for one line wraps the last ones onto a line under the first. The buttons are
// taken over.
QWidget* buttonRow(const QList<QWidget*>& buttons, QWidget* parent, int spacing = 8);

// Gives `labels`, the names of a column of name-and-value lines (wrapping labels), one width: that
// of the widest name's text, kept between `least` and `most`, but never narrower than the longest
// word of any of them. Null entries are passed over.
void alignLabelColumn(const QList<QLabel*>& labels, int least, int most);

// Puts `next` in `slot`'s place at the end of `layout`: the widget held before is deleted, and
// `slot` then holds `next` (which may be null).
void replaceWidget(QBoxLayout* layout, QWidget*& slot, QWidget* next);

// A scroll area around `content` (owned from now on) that scrolls vertically only and has no
// frame or background of its own: the surface under it shows through. It takes no keyboard focus
// itself (its content does).
QScrollArea* plainScrollArea(QWidget* content, QWidget* parent);

// The width a line edit has for its text (and its placeholder) at its current size: inside its
// frame, its text margins and the icons of its actions.
int lineEditTextRoom(const QLineEdit* edit);
// The width at which `edit` shows its placeholder whole.
int placeholderWidth(const QLineEdit* edit);
// Holds `edit` (a field whose hint explains it) at least that wide: a row of fields then stacks
// rather than cut the hint. Call it again after the placeholder changes.
void keepPlaceholderWhole(QLineEdit* edit);

// `colour` at `opacity` (0..1) of its own alpha.
QColor tinted(QColor colour, qreal opacity);

// Marks `widget` as cutting its text with an ellipsis on purpose, the whole text then being its
// tool tip (ElidedLabel, ElidedButton, the table header). Everything else shows its whole text, and
// the layout checks hold it to that. `elides` false takes the mark back.
void markElidesText(QWidget* widget, bool elides = true);
// Texts as long as a row could ever show: a cell, a card line, a title. Measuring, eliding and
// laying out cost what the whole text costs however little of it shows, so a text from outside is
// cut to such a bound before any of it; the record's own page shows it whole.
inline constexpr qsizetype kRowTextBound = 300;
// A tool tip or a wrapped paragraph that shows more of a text than a row.
inline constexpr qsizetype kLongTextBound = 2000;

// `text` when it holds at most `bound` UTF-16 units; otherwise its first `bound` (never half a
// surrogate pair) and "…".
QString boundForDisplay(const QString& text, qsizetype bound = kRowTextBound);

// `text` cut with "…" to fit `width`, measured on its first few hundred characters only: eliding
// measures the whole text, and no line shows more of one (boundForDisplay).
QString elideRight(const QFontMetrics& metrics, const QString& text, int width);
bool elidesText(const QWidget* widget);

// Marks a scroll area whose content scrolls sideways by design (a strip of chips or cards); every
// other area is expected to fit its content to its width.
void markScrollsSideways(QWidget* area);
bool scrollsSideways(const QWidget* area);

// Makes `stack` (a QStackedWidget's too) as small as the page it shows allows: a stack otherwise
// needs the room of its largest page, shown or not, and a narrow layout kept in a stack beside
// a wide one could never be narrower than the wide one. Call it again after adding a page.
void sizeStackToCurrentPage(QStackedLayout* stack);

// Asks `content` whether it may close now (it is sent a QCloseEvent and may ignore it, e.g.
// while it holds unsaved input). True when it accepts, and for no content.
bool mayClose(QWidget* content);

}  // namespace orvo::ui
