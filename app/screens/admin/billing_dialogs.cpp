/*
 * Builds the content of two dialogs that end in different ways. The plan sheet sends nothing: a
 * click on a row closes the dialog with that plan's key, and the opener acts on it. The
 * cancellation form gives its base class a call to make, and the base's buttons and saving state
 * run it. Its look is put together by cancelLook() before the base is constructed, while its
 * fields are added afterwards, once the base has made the place for them.
 */
#include "screens/admin/billing_dialogs.h"

#include "i18n/i18n.h"
#include "screens/admin/billing_api.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "widgets/custom_fields/custom_field_dialog_parts.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_layer.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/clickable_row.h"
#include "widgets/views/saving_form_state.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// Works on string literals only, since QStringLiteral builds the string at compile time.
#define L QStringLiteral

namespace orvo {

BillingPlanSheet::BillingPlanSheet(const QList<billing::Plan>& plans, QWidget* parent) : QWidget(parent)
{
    setObjectName(L("planSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(10);
    QLabel* title = ui::plainLabel(i18n::tr(L("billing.changePlan")), this);
    title->setProperty("textStyle", L("dialogTitle"));
    title->setWordWrap(true);
    column->addWidget(title);
    for (const billing::Plan& plan : plans) {
        auto* row = new ClickableRow(this);
        row->setObjectName(L("planRow"));
        row->setProperty("surface", L("card"));
        row->setAttribute(Qt::WA_StyledBackground);
        row->setTintShape(12, 0);
        row->setAccessibleName(plan.name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 12, 12, 12);
        line->setSpacing(10);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new ElidedLabel(plan.name, row);
        name->setObjectName(L("planName"));
        name->setFont(ui::sizedFont(name->font(), 14, QFont::DemiBold));
        texts->addWidget(name);
        auto* price = new ElidedLabel(plan.price, row);
        price->setObjectName(L("planPrice"));
        price->setProperty("tone", L("muted"));
        texts->addWidget(price);
        line->addLayout(texts, 1);
        auto* chevron = new QLabel(row);
        icons::bindLabel(chevron, L("chevron_right"), Token::muted, 20);
        line->addWidget(chevron);
        // Copied because the click comes long after the loop, when the caller's list of plans may
        // be gone.
        const QString key = plan.key;
        connect(row, &ClickableRow::activated, this, [this, key] { closeDialogWith(this, key); });
        column->addWidget(row);
    }
}

namespace {

// A long label beside a check box wraps in a narrow dialog; a click on it ticks the box too.
class WrappingCheckLabel : public QLabel {
public:
    WrappingCheckLabel(const QString& text, QCheckBox* box, QWidget* parent) : QLabel(text, parent), m_box(box)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        // Ties the label to its box for keyboard use; the click is handled separately below, since
        // a buddy does not pass mouse clicks on.
        setBuddy(box);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        // A disabled box must not change through its label either.
        if (m_box->isEnabled())
            m_box->toggle();
    }

private:
    QCheckBox* m_box;
};

// `box` is expected without a text of its own, as the label beside it carries the words. The box
// moves into the new row, which then owns it, and takes the text as its accessible name so that a
// screen reader does not meet a nameless box.
QWidget* wrappingCheck(QCheckBox* box, const QString& label, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    box->setParent(row);
    box->setAccessibleName(label);
    line->addWidget(box, 0, Qt::AlignTop);
    line->addWidget(new WrappingCheckLabel(label, box, row), 1);
    return row;
}

SavingFormOptions cancelLook()
{
    SavingFormOptions look;
    look.title = i18n::tr(L("billing.cancelSub"));
    look.buttons.mainText = i18n::tr(L("billing.cancelSub"));
    look.buttons.mainName = L("confirmCancel");
    // "Cancel" beside "Cancel subscription" would read as the same act.
    look.buttons.cancelText = i18n::tr(L("common.close"));
    look.buttons.wrap = true;
    look.refusal = RefusalPlace::snackBar;
    return look;
}

}  // namespace

// The options are complete before the base constructor runs, so the base can build its title and
// buttons from them; fields(), mainButton() and saveState() are usable only after that.
CancelSubscriptionForm::CancelSubscriptionForm(QWidget* parent) : SavingFormView(new SavingFormState, cancelLook(), parent)
{
    setObjectName(L("cancelSubscriptionForm"));
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(L("cancelReason"));
    // Tab moves on to the check box instead of putting a tab character into the reason.
    m_reason->setTabChangesFocus(true);
    // Room for two lines of text plus 18 for frame and margins: a line spacing of 16 gives 50.
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing() * 2 + 18);
    fields()->addWidget(captionedField(i18n::tr(L("billing.reason")), m_reason, this));
    m_immediate = new QCheckBox(this);
    m_immediate->setObjectName(L("cancelImmediately"));
    fields()->addWidget(wrappingCheck(m_immediate, i18n::tr(L("billing.immediate")), this));
    setStyleProperty(mainButton(), "variant", L("danger"));
    // The fields are read when the call is made, not when it is set up here, so a second try after
    // a refusal sends what the form holds by then.
    saveState()->setSaveCall([this] {
        return billing_api::cancelSubscription(m_reason->toPlainText().trimmed(), m_immediate->isChecked());
    });
    setMinimumWidth(240);
}

}  // namespace orvo
