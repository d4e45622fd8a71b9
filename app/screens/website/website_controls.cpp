/*
 * Builds the website builder's form widgets from Qt's own. The text fields and the dropdown put a
 * label or hint around an inner editor and pass the user's changes on as one signal of their own,
 * while their setters fill the editor without raising it, so a form can load values without
 * hearing them back as edits. The tab button and the badge paint themselves, with a size hint
 * computed from the same font and insets as the painting. The code field also follows the theme
 * while it lives, restyling its editor and hint together.
 */
#include "screens/website/website_controls.h"

#include "i18n/i18n.h"
#include "i18n/website_table.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/elided_combo_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The editor's header declares its signals and slots with Qt's plain keywords, which this project
// switches off; they are given back for that header alone.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots

#define L QStringLiteral

namespace orvo::website {

namespace {

// The colour comes from the "tone" property through the style sheet helper and not from a palette,
// while size and weight are set on the font here.
QLabel* smallLabel(const QString& text, QWidget* parent)
{
    QLabel* label = ui::plainLabel(text, parent);
    label->setFont(ui::sizedFont(label->font(), 12, QFont::DemiBold));
    label->setWordWrap(true);
    setStyleProperty(label, "tone", L("muted"));
    return label;
}

}  // namespace

// The title label is created empty and filled by setTitle() at the end, so the capitals are made
// in one place for the first title and for later ones. Callers add their widgets to content(),
// which starts out empty.
Section::Section(const QString& title, const QString& icon, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    // Without an icon no label is made at all, so the title starts at the left edge with no gap
    // before it.
    if (!icon.isEmpty()) {
        auto* mark = new QLabel(this);
        icons::bindLabel(mark, icon, Token::accent, 16);
        head->addWidget(mark);
    }
    m_title = ui::plainLabel(QString(), this);
    m_title->setObjectName(L("sectionTitle"));
    QFont font = ui::sizedFont(m_title->font(), 11.5, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    m_title->setFont(font);
    m_title->setWordWrap(true);
    setStyleProperty(m_title, "tone", L("muted"));
    head->addWidget(m_title, 1);
    column->addLayout(head);
    m_content = new QVBoxLayout;
    m_content->setSpacing(10);
    column->addLayout(m_content);
    setTitle(title);
}

void Section::setTitle(const QString& title)
{
    // The capitals are part of the stored text, so reading the label back gives "PAGES" for a
    // title of "Pages".
    m_title->setText(title.toUpper());
}

// Creates exactly one of m_line and m_multi and leaves the other null; the other methods choose
// their branch by that. The choice is final, since neither pointer is assigned again.
LabeledField::LabeledField(const QString& label, const LabeledFieldOptions& options, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = smallLabel(label, this);
    column->addWidget(m_label);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    if (!options.prefix.isEmpty()) {
        QLabel* prefix = ui::plainLabel(options.prefix, this);
        prefix->setObjectName(L("fieldPrefix"));
        prefix->setFont(ui::monoFont(prefix->font(), 13));
        setStyleProperty(prefix, "tone", L("muted"));
        row->addWidget(prefix);
    }
    if (options.lines > 1) {
        m_multi = new QPlainTextEdit(this);
        m_multi->setPlaceholderText(options.hint);
        // Tab moves on to the next field here as it does in a single-line one, so a tab character
        // cannot be typed.
        m_multi->setTabChangesFocus(true);
        const int line = m_multi->fontMetrics().lineSpacing();
        // Room for the asked number of lines plus 18 pixels for frame and inner margins: with a
        // line spacing of 17, four lines give 17 * 4 + 18 = 86. The height is fixed, so longer
        // text scrolls.
        m_multi->setFixedHeight(line * options.lines + 18);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            if (m_multi->signalsBlocked())
                return;
            Q_EMIT edited(m_multi->toPlainText());
        });
        row->addWidget(m_multi, 1);
    } else {
        m_line = new QLineEdit(this);
        m_line->setPlaceholderText(options.hint);
        // This only suggests a digit keyboard to input methods. It does not restrict the text, so
        // whoever reads the field still has to parse it. A multi-line field takes no notice of the
        // option.
        if (options.numeric)
            m_line->setInputMethodHints(Qt::ImhDigitsOnly);
        // textEdited is raised for the user's typing but not for QLineEdit::setText(), which is
        // why setText() needs no blocker for this kind of field.
        connect(m_line, &QLineEdit::textEdited, this, &LabeledField::edited);
        row->addWidget(m_line, 1);
    }
    column->addLayout(row);
}

QWidget* LabeledField::editor() const
{
    // The casts give both branches of the conditional one common type.
    return m_line ? static_cast<QWidget*>(m_line) : static_cast<QWidget*>(m_multi);
}

QString LabeledField::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void LabeledField::setText(const QString& text)
{
    // Setting an equal text does nothing, so the cursor and the selection stay where the user has
    // them. The parameter hides the method of the same name, hence the explicit this.
    if (this->text() == text)
        return;
    if (m_line) {
        m_line->setText(text);
        return;
    }
    // Unlike textEdited, textChanged also fires for changes made by the program, so the editor is
    // silenced while it is filled.
    const QSignalBlocker block(m_multi);
    m_multi->setPlainText(text);
}

void LabeledField::setLabel(const QString& label)
{
    m_label->setText(label);
}

void LabeledField::setHint(const QString& hint)
{
    if (m_line)
        m_line->setPlaceholderText(hint);
    else
        m_multi->setPlaceholderText(hint);
}

QCheckBox* toggle(const QString& label, const QString& objectName, QWidget* parent)
{
    auto* box = new QCheckBox(label, parent);
    box->setObjectName(objectName);
    // The style decides a button's default focus policy, so it is set here to have the box
    // reachable by Tab and by click on each platform.
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

// A check box does not wrap its own text, so the words stand in a separate label. The box then has
// no text of its own and gets the label as its accessible name.
ToggleRow::ToggleRow(const QString& label, const QString& objectName, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_box = new QCheckBox(this);
    m_box->setObjectName(objectName);
    m_box->setAccessibleName(label);
    m_box->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_box, 0, Qt::AlignTop);
    m_label = ui::plainLabel(label, this);
    m_label->setWordWrap(true);
    m_label->installEventFilter(this);
    row->addWidget(m_label, 1);
}

bool ToggleRow::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled box leaves the event to the default handling, so its label cannot flip it. A flip
    // made here raises toggled but not clicked, so owners must listen to toggled to hear both ways
    // of switching.
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease && m_box->isEnabled()) {
        m_box->toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

Dropdown::Dropdown(const QString& label, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_label = smallLabel(label, this);
    column->addWidget(m_label);
    // Its entries are the program's words (a layout) or stand beside them ("all categories"):
    // picked, an entry wraps rather than being cut.
    auto* box = new ElidedComboBox(this);
    box->setElides(false);
    m_box = box;
    // The width hint comes from four characters and not from the longest entry, so a long category
    // name cannot force the form wider; the layout stretches the box instead.
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_box->setMinimumContentsLength(4);
    column->addWidget(m_box);
    // activated is raised by a user's pick, also when the entry already selected is picked again,
    // and not by setCurrentIndex().
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        Q_EMIT chosen(index < 0 ? QVariant() : m_box->itemData(index));
    });
}

void Dropdown::setEntries(const QList<Entry>& entries, const QVariant& current)
{
    const QSignalBlocker block(m_box);
    // Count, values and texts are compared first, and the box is refilled only when something
    // differs. With the same entries just the selection is set again.
    bool same = m_box->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = m_box->itemData(i) == entries.at(i).first && m_box->itemText(i) == entries.at(i).second;
    if (!same) {
        m_box->clear();
        for (const Entry& entry : entries)
            m_box->addItem(entry.second, entry.first);
    }
    // Stays -1, which clears the selection, when nothing matches. The loop does not stop at a
    // match, so among entries of equal value the last one is selected.
    int index = -1;
    for (int i = 0; i < entries.size(); ++i) {
        // A null value (the "all" entry) matches only null; QVariant() == QVariant(int) is false.
        if (entries.at(i).first == current)
            index = i;
    }
    m_box->setCurrentIndex(index);
}

void Dropdown::setLabel(const QString& label)
{
    m_label->setText(label);
}

QVariant Dropdown::value() const
{
    // An entry stored with a null value reads the same as no selection; the index of comboBox()
    // tells the two apart.
    return m_box->currentIndex() < 0 ? QVariant() : m_box->currentData();
}

// The editor and the hint must both exist before applyTheme() and refreshHint() run, as these use
// both of them.
CodeField::CodeField(const QString& hint, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_editor = new QsciScintilla(this);
    m_editor->setObjectName(L("codeEditor"));
    // Text is held as UTF-8; otherwise the editor would keep it as Latin-1 and lose characters
    // outside that set.
    m_editor->setUtf8(true);
    m_editor->setWrapMode(QsciScintilla::WrapNone);
    // Margins 0 to 2 get no width, so the code starts at the left edge and the hint can be placed
    // over it by a fixed offset.
    m_editor->setMarginWidth(0, 0);
    m_editor->setMarginWidth(1, 0);
    m_editor->setMarginWidth(2, 0);
    m_editor->setTabWidth(2);
    m_editor->setIndentationsUseTabs(false);
    m_editor->setAutoIndent(true);
    m_editor->setFrameShape(QFrame::StyledPanel);
    m_editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_editor->setMinimumHeight(40);
    column->addWidget(m_editor);
    m_hint = ui::plainLabel(hint, m_editor->viewport());
    m_hint->setObjectName(L("codeHint"));
    // The hint lies on top of the viewport, so clicks have to pass through it to place the caret.
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->move(4, 2);
    m_editor->viewport()->installEventFilter(this);
    m_editor->installEventFilter(this);
    connect(m_editor, &QsciScintilla::textChanged, this, [this] {
        // The hint follows each change, but edited is held back while setText() fills the editor.
        // Blocking the editor's signals instead would leave the hint out of date.
        refreshHint();
        if (!m_filling)
            Q_EMIT edited(m_editor->text());
    });
    connect(&ThemeNotifier::instance(), &ThemeNotifier::themeChanged, this, [this] { applyTheme(); });
    applyTheme();
    refreshHint();
}

void CodeField::applyTheme()
{
    QFont mono = ui::monoFont(font(), 12.5);
    // The size is set in points outright, because a font sized in pixels reports -1 from
    // pointSizeF(), and the style size below is computed from that.
    mono.setPointSizeF(12.5);
    m_editor->setFont(mono);
    // Without a lexer the editor draws every text in its default style.
    m_editor->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, QsciScintillaBase::STYLE_DEFAULT,
                            mono.family().toUtf8().constData());
    // The size is passed in hundredths of a point: 12.5 becomes 1250.
    m_editor->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, QsciScintillaBase::STYLE_DEFAULT,
                            long(mono.pointSizeF() * 100));
    m_editor->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_DEFAULT, T::text());
    m_editor->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, T::field());
    // Copies the default style over the other styles, so it has to come after the font, size and
    // colours were set on it.
    m_editor->SendScintilla(QsciScintillaBase::SCI_STYLECLEARALL);
    m_editor->setPaper(T::field());
    m_editor->setColor(T::text());
    m_editor->setCaretForegroundColor(T::text());
    m_editor->setSelectionBackgroundColor(ui::tinted(T::accent(), 0.35));
    m_editor->setSelectionForegroundColor(T::text());
    m_editor->setMarginsBackgroundColor(T::field());
    // A line height of 1.5: half the font's height again, split above and below the text.
    const int extra = QFontMetrics(mono).height() / 2;
    // A font 23 pixels high gives an extra of 11: 5 above and 6 below, the odd pixel going below.
    m_editor->setExtraAscent(extra / 2);
    m_editor->setExtraDescent(extra - extra / 2);
    m_hint->setFont(mono);
    QPalette hintPalette = m_hint->palette();
    hintPalette.setColor(QPalette::WindowText, T::muted());
    m_hint->setPalette(hintPalette);
    // The hint is in no layout, so it must be resized by hand when its font changes, then moved
    // down by the extra ascent to sit on the first line.
    m_hint->adjustSize();
    m_hint->move(4, extra / 2);
}

QString CodeField::text() const
{
    return m_editor->text();
}

void CodeField::setText(const QString& text)
{
    // Refilling with the same text would throw the caret back to the start.
    if (m_editor->text() == text)
        return;
    m_filling = true;
    m_editor->setText(text);
    m_filling = false;
}

QString CodeField::hint() const
{
    return m_hint->text();
}

bool CodeField::hintShown() const
{
    // Asks for the hint's own state and not isVisible(), which would also be false while a parent
    // window is not shown.
    return !m_hint->isHidden();
}

void CodeField::refreshHint()
{
    // A single blank or line break already counts as text and hides the hint.
    m_hint->setVisible(m_editor->length() == 0);
}

bool CodeField::eventFilter(QObject* watched, QEvent* event)
{
    // Tab leaves the editor as it leaves every other field, so the keyboard never gets stuck in
    // it; indentation is typed with blanks.
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift+Tab normally arrives as Key_Backtab and moves back; Key_Tab with Shift held is
            // treated alike. With Ctrl or Alt the key goes on to the editor.
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    if (watched == m_editor->viewport() && (event->type() == QEvent::FocusIn || event->type() == QEvent::Show))
        refreshHint();
    return QWidget::eventFilter(watched, event);
}

TabBtn::TabBtn(const QString& icon, const QString& label, QWidget* parent) : QAbstractButton(parent), m_icon(icon)
{
    // Checked by its owner from the selected tab; every tab stays a stop of the Tab key.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setLabel(label);
}

void TabBtn::setLabel(const QString& label)
{
    setText(label);
    setAccessibleName(label);
    // The size hint depends on the text, so the layout has to be told as well as the painting.
    updateGeometry();
    update();
}

QSize TabBtn::sizeHint() const
{
    // Measured in bold even when not selected, so a tab keeps its width as the selection moves. A
    // bold text 50 wide gives 50 + 16 icon + 6 gap + 24 padding = 96.
    QFont bold = font();
    bold.setBold(true);
    return QSize(QFontMetrics(bold).horizontalAdvance(text()) + 16 + 6 + 24, 34);
}

void TabBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QColor colour = selected ? T::accent() : T::muted();
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::tinted(T::accent(), 0.12));
        // The inset of one pixel leaves room for the outer half of the focus ring's 1.5 pixel pen,
        // which is drawn on the same rectangle.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    if (hasFocus()) {
        p.setPen(QPen(T::accent(), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
    // At the hinted height of 34 the icon's top is at (34 - 16) / 2 = 9. The pixel ratio is passed
    // so that it stays sharp on scaled screens.
    p.drawPixmap(12, (height() - 16) / 2, icons::pixmap(m_icon, colour, 16, devicePixelRatioF()));
    QFont f = font();
    f.setBold(selected);
    p.setFont(f);
    p.setPen(selected ? T::accent() : T::text());
    p.drawText(rect().adjusted(12 + 16 + 6, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

StatusBadge::StatusBadge(const QString& label, QColor background, QColor foreground, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    set(label, background, foreground);
}

void StatusBadge::set(const QString& label, QColor background, QColor foreground)
{
    m_label = label;
    m_background = background;
    m_foreground = foreground;
    setAccessibleName(label);
    updateGeometry();
    update();
}

// Used for both measuring and painting; a font changed in just one of them would clip the text.
QFont StatusBadge::badgeFont() const
{
    QFont f = font();
    f.setPointSizeF(9.5);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return f;
}

QSize StatusBadge::sizeHint() const
{
    const QFontMetrics metrics(badgeFont());
    // Measures the capitals, as these are what is painted. The stored label and the accessible
    // name keep their own spelling.
    return QSize(metrics.horizontalAdvance(m_label.toUpper()) + 14, metrics.height() + 4);
}

void StatusBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_background);
    const QRectF box(rect());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(badgeFont());
    p.setPen(m_foreground);
    p.drawText(rect(), Qt::AlignCenter, m_label.toUpper());
}

void setPageBadge(StatusBadge* badge, PageBadge kind)
{
    // The words are looked up at the time of the call, so a badge needs another call to take a new
    // language. There is no default branch, which lets compilers warn when a new kind is added
    // without a case.
    switch (kind) {
    case PageBadge::home:
        badge->set(i18n::trW(L("wp.home")), QColor(0xFEF3C7), QColor(0x92400E));
        break;
    case PageBadge::published:
        badge->set(i18n::trW(L("wp.published")), QColor(0xDCFCE7), QColor(0x166534));
        break;
    case PageBadge::draft:
        badge->set(i18n::trW(L("wp.draft")), QColor(0xF1F5F9), QColor(0x64748B));
        break;
    }
}

StatusBadge* pageBadge(PageBadge kind, QWidget* parent)
{
    // Starts empty and is filled at once by setPageBadge(), so the words and colours of a kind
    // stand in one place.
    auto* badge = new StatusBadge(QString(), QColor(), QColor(), parent);
    setPageBadge(badge, kind);
    return badge;
}

}  // namespace orvo::website
