/*
 * Builds the dialog that edits filter values, with its date pop-up, its eliding date buttons and
 * the dimming layer behind it. Text, select and date edits go through setWorking() into m_working,
 * which drops empty values. In the other direction buildField() stores one closure per editor in
 * m_renderers, and renderFields() runs them to show m_working again after a date is picked or the
 * values are cleared. Apply hands a copy of m_working out through applied(). The constructor has
 * to create m_clearAll and the fields before its first renderFields(), which uses both.
 */
#include "widgets/filter_bar_panel.h"

#include "i18n/i18n.h"
#include "theme.h"
#include "theme/icons.h"
#include "widgets/responsive_table_style.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr int kPanelMaxWidth = 640;
constexpr int kPanelMinWidth = 320;
constexpr int kWindowMargin = 40;

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QStringLiteral("caption"));
    return label;
}

// The dimmed layer over the window while the panel is open; a click on it dismisses the panel.
class Scrim : public QWidget {
public:
    Scrim(QWidget* window, QDialog* panel) : QWidget(window), m_panel(panel)
    {
        setObjectName(QStringLiteral("filterScrim"));
        setGeometry(window->rect());
        // The layer is a plain child outside any layout, so it watches the window's resize events
        // to go on covering it.
        window->installEventFilter(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 138));
    }
    void mousePressEvent(QMouseEvent*) override
    {
        if (m_panel)
            m_panel->reject();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // The resize is only observed: the base result lets the window handle its own event as
        // usual.
        return QWidget::eventFilter(watched, event);
    }

private:
    QPointer<QDialog> m_panel;
};

}  // namespace

// Pads with zeros to a fixed width, so 7 March 2024 becomes "2024-03-07", the shape
// parseFilterDate() reads back.
QString filterDateText(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate parseFilterDate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    const auto m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks only the digits' layout; QDate checks the calendar, so "2024-02-30"
    // matches but still comes back as an invalid date.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// ----- ElidedButton ----------------------------------------------------------------------------

ElidedButton::ElidedButton(QWidget* parent) : QPushButton(parent)
{
    // The layout alone decides the width; otherwise each setText() in elide() would change the
    // width the button asks for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedButton::setCaption(const QString& caption)
{
    m_caption = caption;
    setToolTip(QString());
    elide();
}

QSize ElidedButton::minimumSizeHint() const
{
    // The default hint would follow the text shown at the moment, so a fixed 80 px lets the button
    // shrink again whatever it shows.
    return {80, QPushButton::minimumSizeHint().height()};
}

void ElidedButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    elide();
}

// Cuts from m_caption, not from text(), so a widened button gets its lost characters back. With an
// 18 px icon, a width of 160 leaves 160 - 44 - 18 - 8 = 90 px for the caption; at 80 px the sum
// gives 10 and the floor of 20 applies.
void ElidedButton::elide()
{
    // Room for the padding, the icon and its gap.
    const int room = std::max(20, width() - 2 * 22 - iconSize().width() - 8);
    setText(listkit::buttonText(fontMetrics().elidedText(m_caption, Qt::ElideRight, room)));
}

// ----- DatePopup -------------------------------------------------------------------------------

DatePopup::DatePopup(const QDate& shown, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_calendar(new QCalendarWidget(this))
{
    setObjectName(QStringLiteral("datePopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("surface", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setDateRange(kFilterFirstDate, kFilterLastDate);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    // An invalid date, as parseFilterDate() returns for an unset field, opens the calendar on
    // today. Both cases are clamped to the offered range: 2019-12-31 opens on 2020-01-01.
    const QDate start = shown.isValid() ? std::clamp(shown, kFilterFirstDate, kFilterLastDate)
                                        : std::clamp(QDate::currentDate(), kFilterFirstDate, kFilterLastDate);
    m_calendar->setSelectedDate(start);
    m_calendar->setCurrentPage(start.year(), start.month());
    layout->addWidget(m_calendar);
    // A click on a day and Enter on the selected day both pick it.
    auto pick = [this](const QDate& date) {
        // The date goes out before close(), which also schedules the pop-up's deletion through
        // WA_DeleteOnClose.
        Q_EMIT picked(date);
        close();
    };
    connect(m_calendar, &QCalendarWidget::clicked, this, pick);
    connect(m_calendar, &QCalendarWidget::activated, this, pick);
}

// ----- FilterPanel -----------------------------------------------------------------------------

FilterPanel::FilterPanel(const QList<FilterFieldDef>& fields, FilterValues values, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_fields(fields), m_working(std::move(values))
{
    setObjectName(QStringLiteral("filterPanel"));
    setProperty("surface", QStringLiteral("dialog"));
    // The dialog deletes itself once closed, so it must be created with new, and a caller should
    // not keep a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 18, 18, 24);
    column->setSpacing(14);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* title = new QLabel(i18n::tr(QStringLiteral("filter.title")), this);
    title->setTextFormat(Qt::PlainText);
    title->setProperty("textStyle", QStringLiteral("dialogTitle"));
    top->addWidget(title);
    top->addStretch(1);
    m_clearAll = new QPushButton(i18n::tr(QStringLiteral("filter.clearAll")), this);
    m_clearAll->setObjectName(QStringLiteral("clearAllButton"));
    m_clearAll->setProperty("variant", QStringLiteral("text"));
    connect(m_clearAll, &QPushButton::clicked, this, &FilterPanel::clearAll);
    top->addWidget(m_clearAll);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setIcon(icons::icon(QStringLiteral("close"), Token::muted));
    close->setIconSize(QSize(18, 18));
    close->setToolTip(i18n::tr(QStringLiteral("common.close")));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    column->addLayout(top);

    auto* fieldsColumn = new QVBoxLayout;
    fieldsColumn->setContentsMargins(0, 0, 6, 0);
    fieldsColumn->setSpacing(14);
    for (const FilterFieldDef& field : m_fields)
        fieldsColumn->addWidget(buildField(field));
    column->addLayout(fieldsColumn);

    auto* apply = new QPushButton(i18n::tr(QStringLiteral("filter.apply")), this);
    apply->setObjectName(QStringLiteral("applyButton"));
    connect(apply, &QPushButton::clicked, this, [this] {
        // The copy is taken first because accept() ends the dialog before the signal goes out:
        // receivers of applied() run after finished() and get values that do not depend on the
        // panel's member.
        const FilterValues working = m_working;
        accept();
        Q_EMIT applied(working);
    });
    auto* applyRow = new QHBoxLayout;
    applyRow->setContentsMargins(0, 4, 6, 0);
    applyRow->addWidget(apply);
    column->addLayout(applyRow);

    // Fills the editors from the initial values and sets the state of "Clear all"; buildField()
    // itself puts no values in.
    renderFields();
    if (QWidget* w = parentWidget()) {
        // The layer is a child of the window, not of the panel, so it would outlive the panel if
        // finished() and the destructor did not remove it.
        m_scrim = new Scrim(w, this);
        m_scrim->show();
        connect(this, &QDialog::finished, m_scrim, &QObject::deleteLater);
    }
}

FilterPanel::~FilterPanel()
{
    // Covers a panel destroyed without finished(), for instance together with its owner. The
    // QPointer is null if the layer has already gone, and a second deleteLater() does no harm.
    if (m_scrim)
        m_scrim->deleteLater();
}

QWidget* FilterPanel::buildField(const FilterFieldDef& field)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The closures below outlive this call, so they capture this copy of the key and not the
    // reference to the field.
    const QString key = field.key;
    switch (field.type) {
    case FilterType::text: {
        layout->addWidget(caption(field.label, box));
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("field-") + key);
        edit->setPlaceholderText(field.label);
        connect(edit, &QLineEdit::textChanged, this, [this, key](const QString& text) { setWorking(key, text.trimmed()); });
        m_renderers.append([this, edit, key] {
            // Without the blocker, setText() would emit textChanged and send the value back
            // through setWorking() in the middle of rendering.
            const QSignalBlocker block(edit);
            // Only a differing value is written back, so the user's blanks stay as typed.
            if (edit->text().trimmed() != m_working.value(key))
                edit->setText(m_working.value(key));
        });
        layout->addWidget(edit);
        break;
    }
    case FilterType::select: {
        layout->addWidget(caption(field.label, box));
        auto* combo = new QComboBox(box);
        combo->setObjectName(QStringLiteral("field-") + key);
        combo->setPlaceholderText(field.label);
        for (const ListFilter& option : field.options)
            combo->addItem(option.label, option.value);
        // activated comes only from the user's choice, not from setCurrentIndex(), so rendering
        // does not count as an edit.
        connect(combo, &QComboBox::activated, this,
                [this, combo, key](int index) { setWorking(key, combo->itemData(index).toString()); });
        m_renderers.append([this, combo, key] {
            const QSignalBlocker block(combo);
            const QString value = m_working.value(key);
            // An empty value selects the option whose data is empty, if the field has one.
            // Otherwise the index is -1 and the placeholder shows, as it also does for a value
            // that matches no option.
            combo->setCurrentIndex(value.isEmpty() && combo->findData(QString()) < 0 ? -1 : combo->findData(value));
        });
        layout->addWidget(combo);
        break;
    }
    case FilterType::dateRange: {
        layout->addWidget(caption(field.label, box));
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // A range without a second key still gets two buttons; the empty key disables the second
        // one and keeps it on its caption.
        const QString key2 = field.key2.value_or(QString());
        const QList<std::pair<QString, QString>> ends = {{key, field.label},
                                                         {key2, i18n::tr(QStringLiteral("filter.to"))}};
        for (const auto& [endKey, emptyCaption] : ends) {
            auto* button = new ElidedButton(box);
            button->setObjectName(QStringLiteral("field-") + endKey);
            button->setProperty("variant", QStringLiteral("outlined"));
            button->setIcon(icons::icon(QStringLiteral("calendar_today"), Token::muted));
            button->setIconSize(QSize(18, 18));
            button->setEnabled(!endKey.isEmpty());
            connect(button, &QPushButton::clicked, this, [this, endKey, button] { openDatePicker(endKey, button); });
            m_renderers.append([this, button, endKey, emptyCaption] {
                const QString value = endKey.isEmpty() ? QString() : m_working.value(endKey);
                button->setCaption(value.isEmpty() ? emptyCaption : value);
            });
            row->addWidget(button, 1);
        }
        layout->addLayout(row);
        break;
    }
    }
    return box;
}

// Stores one editor's value without rendering, so typing does not rewrite the field being edited.
// That is why "Clear all" is updated here as well as in renderFields().
void FilterPanel::setWorking(const QString& key, const QString& value)
{
    // A field without a value is absent from the values.
    if (value.isEmpty())
        m_working.remove(key);
    else
        m_working.set(key, value);
    m_clearAll->setEnabled(!m_working.isEmpty());
}

void FilterPanel::openDatePicker(const QString& key, ElidedButton* button)
{
    // At most one calendar stays open; closing the old one deletes it later, and m_popup then
    // moves on to the new one.
    if (m_popup)
        m_popup->close();
    auto* popup = new DatePopup(parseFilterDate(m_working.value(key)), this);
    m_popup = popup;
    connect(popup, &DatePopup::picked, this, [this, key](const QDate& date) {
        setWorking(key, filterDateText(date));
        // The date button shows only what its renderer gives it, so the picked day appears through
        // this call.
        renderFields();
    });
    popup->adjustSize();
    // A pop-up is a window of its own, so the point under the button, 4 px below its lower left
    // corner, has to be in global coordinates.
    popup->move(button->mapToGlobal(QPoint(0, button->height() + 4)));
    popup->show();
    popup->calendar()->setFocus();
}

void FilterPanel::renderFields()
{
    for (const auto& render : std::as_const(m_renderers))
        render();
    m_clearAll->setEnabled(!m_working.isEmpty());
}

void FilterPanel::clearAll()
{
    // Only the working copy is emptied; nothing is emitted until Apply, so closing the panel still
    // leaves the caller's values as they were.
    m_working.clear();
    renderFields();
}

// Takes up to 640 px of width with 40 px free on either side, but not under 320 unless the window
// itself is narrower. A 1200 px window gives 640, a 360 px one gives max(280, 320) = 320, and a
// 300 px one gives 300. Without a parent it assumes 1024 by 768 and leaves the position alone.
void FilterPanel::placeOverWindow()
{
    QWidget* w = parentWidget();
    const int windowWidth = w ? w->width() : 1024;
    const int windowHeight = w ? w->height() : 768;
    const int width = std::max(std::min(kPanelMaxWidth, windowWidth - 2 * kWindowMargin),
                               std::min(kPanelMinWidth, windowWidth));
    // The width is fixed before adjustSize(), so the height is worked out for that width; the next
    // step then caps it at nine tenths of the window's height.
    setFixedWidth(width);
    adjustSize();
    resize(width, std::min(height(), int(windowHeight * 0.9)));
    if (w) {
        const QPoint centre = w->mapToGlobal(w->rect().center());
        move(centre.x() - this->width() / 2, centre.y() - height() / 2);
    }
}

void FilterPanel::showEvent(QShowEvent* event)
{
    // Placed before the base handler: move() marks the dialog as moved, and QDialog then does not
    // apply its own default position.
    placeOverWindow();
    QDialog::showEvent(event);
}

void FilterPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), T::card());
    painter.setPen(T::border());
    // A one-pixel outline drawn by drawRect() reaches one pixel past the rectangle's size, so it
    // is shrunk by one to keep the right and bottom edges inside the panel.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orvo
