/*
 * Runs the contact and choice dialogs as coroutines that yield the picked value, or nothing when
 * the dialog closes without one. Each builds a layer and its content, then awaits the modal run; a
 * row ends that run by closing the layer with a value. For contacts, typed text goes to the search
 * state, whose changed() signal makes the view rebuild its rows. Statuses are a thin case of the
 * coloured choice: keys become options, and the key of the chosen one comes back.
 */
#include "widgets/pickers.h"

#include "i18n/i18n.h"
#include "theme.h"
#include "widgets/initials_avatar.h"
#include "widgets/modal_layer.h"
#include "widgets/picker_frame.h"
#include "widgets/picker_row.h"
#include "widgets/status_pills.h"
#include "widgets/ui_helpers.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr QSize kContactContent(380, 420);
constexpr int kChoiceWidth = 320;

class ContactPickerView : public QWidget {
public:
    explicit ContactPickerView(ModalLayer& dialog) : m_dialog(dialog)
    {
        setObjectName(QStringLiteral("contactPicker"));
        m_state = new ContactPickerState(this);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_frame = new PickerFrame(dialog, i18n::tr(QStringLiteral("nav.contacts")),
                                  i18n::tr(QStringLiteral("contacts.searchHint")), kContactContent, this);
        column->addWidget(m_frame);
        // The loop of the search: text goes into the state here, and results return through
        // changed() below. Both ends are children of this view, so the connections end with it.
        connect(m_frame->searchField(), &QLineEdit::textChanged, m_state, &PickerSearch::setText);
        connect(m_state, &PickerSearch::changed, this, [this] { render(); });
        // Puts the stack and the list in step with the state before the search is started.
        render();
    }

    ContactPickerState* state() const { return m_state; }
    QLineEdit* searchField() const { return m_frame->searchField(); }

private:
    // Rebuilds the whole list from the state on each change, so rows hold nothing that has to be
    // kept up to date. The list is refilled even while the spinner covers it.
    void render()
    {
        m_frame->setLoading(m_state->loading());
        QList<QWidget*> rows;
        for (const Contact& contact : m_state->contacts()) {
            const QString name = contact.fullName();
            auto* row = new PickerRow(name, contactPickerSubtitle(contact), new InitialsAvatar(name));
            // Copied into the lambda because the state replaces its contacts with each answer,
            // while a row may be clicked at a later time.
            const PickedContact picked = PickedContact::fromContact(contact);
            connect(row, &PickerRow::activated, &m_dialog, [this, picked] { m_dialog.closeWith(picked); });
            rows.append(row);
        }
        m_frame->setRows(rows);
    }

    ModalLayer& m_dialog;
    ContactPickerState* m_state;
    PickerFrame* m_frame;
};

// An option of a choice dialog: an 8-pixel dot, 10 of space, the label.
class OptionRow : public QWidget {
public:
    OptionRow(const ColouredOption& option, QWidget* parent) : QWidget(parent), m_option(option)
    {
        setObjectName(QStringLiteral("choiceOption"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(40);
        setToolTip(option.label);
    }

    const ColouredOption& option() const { return m_option; }
    // A plain callback instead of a signal, since the class has no Q_OBJECT. The input handlers
    // check it, so a row without one ignores clicks and passes the activation keys on.
    std::function<void()> onChosen;

    QSize sizeHint() const override
    {
        // Left inset, dot, gap, label, right inset. paintEvent() uses the same figures, so change
        // them together.
        return {24 + 8 + 10 + fontMetrics().horizontalAdvance(m_option.label) + 24, 40};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus())
            p.fillRect(rect(), ui::tinted(T::text(), hasFocus() ? 0.10 : 0.06));
        p.setPen(Qt::NoPen);
        p.setBrush(m_option.colour);
        // Centred on the row's height: at 40 pixels the dot spans 16 to 24.
        p.drawEllipse(QRectF(24, height() / 2.0 - 4, 8, 8));
        p.setPen(T::text());
        // In a row 320 wide the label starts at 42 and has 254 pixels; longer text is elided, and
        // the tooltip still shows it in full.
        const QRect text(24 + 8 + 10, 0, width() - 24 - 8 - 10 - 24, height());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_option.label, Qt::ElideRight, text.width()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->pos()) && onChosen)
            onChosen();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            && onChosen) {
            onChosen();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    ColouredOption m_option;
};

}  // namespace

ContactPickerState::ContactPickerState(QObject* parent) : PickerSearch(QStringLiteral("/contacts"), 20, parent) {}

void ContactPickerState::takeAnswer(const QJsonObject& answer)
{
    // Replaces the earlier contacts rather than adding to them, and keeps just the items of the
    // page.
    m_contacts = Paged<Contact>::fromJson(answer, Contact::fromJson).items;
}

QString contactPickerSubtitle(const Contact& contact)
{
    // The mobile number takes precedence over the e-mail address. With neither, the empty result
    // makes PickerRow hide its second line.
    if (contact.mobile)
        return *contact.mobile;
    if (contact.email)
        return *contact.email;
    return {};
}

QCoro::Task<std::optional<PickedContact>> pickContact(QWidget* context)
{
    // The content is 380 wide and the frame adds 24 on each side, so the layer asks for 428.
    ModalLayer* layer = makePickerLayer(context, PickerFrame::frameWidth(kContactContent.width()));
    layer->setObjectName(QStringLiteral("contactPickerDialog"));
    auto* view = new ContactPickerView(*layer);
    layer->setContent(view, false);
    layer->setInitialFocus(view->searchField());
    // Started only now that the view is connected and in its layer, so that changes from the first
    // search reach render().
    view->state()->start();
    auto run = runModal(layer);
    const std::any value = co_await std::move(run);
    // any_cast gives null for an empty value and for a different type alike. The type passed to
    // closeWith() in the view must therefore be exactly PickedContact, or a choice would read as a
    // cancel.
    if (const auto* picked = std::any_cast<PickedContact>(&value))
        co_return *picked;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> pickColouredOption(QWidget* context, QString title, QList<ColouredOption> options)
{
    ModalLayer* layer = makePickerLayer(context, kChoiceWidth);
    layer->setObjectName(QStringLiteral("choiceDialog"));
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("choiceView"));
    auto* column = new QVBoxLayout(view);
    // No side margins, so that a row's highlight runs from edge to edge. The heading and the rows
    // bring their own inset of 24, which lines the title up with the dots.
    column->setContentsMargins(0, 24, 0, 16);
    column->setSpacing(0);
    auto* heading = ui::plainLabel(title, view);
    heading->setObjectName(QStringLiteral("choiceTitle"));
    heading->setFont(ui::sizedFont(heading->font(), 20, QFont::DemiBold));
    heading->setWordWrap(true);
    heading->setContentsMargins(24, 0, 24, 12);
    column->addWidget(heading);
    for (const ColouredOption& option : options) {
        auto* row = new OptionRow(option, view);
        const QString value = option.value;
        // Layer and value are captured by copy because the loop variable is gone by the time the
        // row is clicked.
        row->onChosen = [layer, value] { layer->closeWith(value); };
        column->addWidget(row);
    }
    layer->setContent(view, true);
    auto run = runModal(layer);
    const std::any value = co_await std::move(run);
    if (const auto* chosen = std::any_cast<QString>(&value))
        co_return *chosen;
    co_return std::nullopt;
}

QList<ColouredOption> statusOptions(const QStringList& keys)
{
    QList<ColouredOption> options;
    // The label is for display only; the key travels as the option's value. A key without a colour
    // of its own gets the accent colour.
    for (const QString& key : keys)
        options.append({statusLabel(key), recordStatusColor(key).value_or(T::accent()), key});
    return options;
}

QCoro::Task<std::optional<QString>> pickStatus(QWidget* context, QString title, QStringList keys)
{
    auto picked = pickColouredOption(context, title, statusOptions(keys));
    co_return co_await std::move(picked);
}

}  // namespace orvo
