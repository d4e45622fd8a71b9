/*
 * Puts together the contact picker and the coloured choice dialogs, each a coroutine that ends
 * when its layer closes. pickContact supplies a search state and a row builder to runSearchPicker,
 * while pickColouredOption fills a plain layer with fixed rows, and pickStatus is that dialog fed
 * by statusOptions. In both kinds a row closes the layer with its value, and the type stored there
 * has to be the type read after the wait.
 */
#include "widgets/pickers/pickers.h"

#include "i18n/i18n.h"
#include "models/paged.h"
#include "theme/theme.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/pickers/picker_frame.h"
#include "widgets/pickers/picker_row.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/status_pills.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace orvo {

namespace {

constexpr QSize kContactContent(380, 420);
constexpr int kChoiceWidth = 320;

// An option of a choice dialog: an 8-pixel dot, 10 of space, the label.
class OptionRow : public ClickableRow {
public:
    // The row may elide its label when painting, so the tooltip carries the full text.
    OptionRow(const ColouredOption& option, QWidget* parent) : ClickableRow(parent), m_option(option)
    {
        setObjectName(QStringLiteral("choiceOption"));
        setTintShape(0, 0);
        setMinimumHeight(40);
        setToolTip(option.label);
    }

    QSize sizeHint() const override
    {
        // Left margin, dot, gap, label, right margin: a label 100 pixels wide asks for 24 + 8 + 10
        // + 100 + 24 = 166. paintEvent repeats these numbers, so change both together.
        return {24 + 8 + 10 + fontMetrics().horizontalAdvance(m_option.label) + 24, 40};
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The base class paints first, so that the dot and the label lie on top of what it draws.
        ClickableRow::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_option.colour);
        p.drawEllipse(QRectF(24, height() / 2.0 - 4, 8, 8));
        p.setPen(T::text());
        // The label gets what the fixed parts leave: a row 320 wide has 320 - 66 = 254 pixels for
        // it, and longer text is elided.
        const QRect text(24 + 8 + 10, 0, width() - 24 - 8 - 10 - 24, height());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, ui::elideRight(fontMetrics(), m_option.label, text.width()));
    }

private:
    ColouredOption m_option;
};

}  // namespace

ContactPickerState::ContactPickerState(QObject* parent) : PickerSearch(QStringLiteral("/contacts"), 20, parent) {}

void ContactPickerState::takeAnswer(const QJsonObject& answer)
{
    // The whole answer is parsed before the assignment, so an exception on the way leaves the
    // earlier contacts in place.
    m_contacts = Paged<Contact>::fromJson(answer, Contact::fromJson).items;
}

QString contactPickerSubtitle(const Contact& contact)
{
    if (contact.mobile)
        return *contact.mobile;
    if (contact.email)
        return *contact.email;
    return {};
}

QCoro::Task<std::optional<PickedContact>> pickContact(QWidget* context)
{
    const auto makeFrame = [](ModalLayer& dialog) {
        // Made without a parent, since the PickerFrame built below takes ownership. The row
        // builder's plain pointer stays valid because the frame holds both.
        auto* state = new ContactPickerState;
        const auto makeRows = [state, &dialog] {
            QList<QWidget*> rows;
            for (const Contact& contact : state->contacts()) {
                const QString name = contact.fullName();
                auto* row = new PickerRow(name, contactPickerSubtitle(contact), new InitialsAvatar(name));
                // A copy of its own for the row: the next answer replaces the list that `contact`
                // refers to.
                const PickedContact picked = PickedContact::fromContact(contact);
                QObject::connect(row, &PickerRow::activated, &dialog, [&dialog, picked] { dialog.closeWith(picked); });
                rows.append(row);
            }
            return rows;
        };
        return new PickerFrame(dialog, state, i18n::tr(QStringLiteral("nav.contacts")),
                               i18n::tr(QStringLiteral("contacts.searchHint")), kContactContent, makeRows);
    };
    auto run = runSearchPicker(context, QStringLiteral("contactPickerDialog"), kContactContent.width(), makeFrame);
    const std::any value = co_await std::move(run);
    // The cast gives null for an empty value, which is what closing without a choice leaves, and
    // the result is then nothing.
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
    column->setContentsMargins(0, 24, 0, 16);
    column->setSpacing(0);
    auto* heading = ui::plainLabel(title, view);
    heading->setObjectName(QStringLiteral("choiceTitle"));
    heading->setFont(ui::sizedFont(heading->font(), 20, QFont::DemiBold));
    heading->setWordWrap(true);
    heading->setContentsMargins(24, 0, 24, 12);
    column->addWidget(heading);
    // Rows are made in list order, and equal options are not merged. An empty list gives a dialog
    // with just its title.
    for (const ColouredOption& option : options) {
        auto* row = new OptionRow(option, view);
        // The handler captures this copy rather than the loop's option. It is a QString because
        // runModalAs<QString> reads the result below.
        const QString value = option.value;
        QObject::connect(row, &ClickableRow::activated, layer, [layer, value] { layer->closeWith(value); });
        column->addWidget(row);
    }
    layer->setContent(view, true);
    auto run = runModalAs<QString>(layer);
    co_return co_await std::move(run);
}

QList<ColouredOption> statusOptions(const QStringList& keys)
{
    QList<ColouredOption> options;
    // The label is only for display; the untranslated key travels as the value, so pickStatus
    // gives back one of the keys it was passed.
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
