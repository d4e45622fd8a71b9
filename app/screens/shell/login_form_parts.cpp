/*
 * Builds the labelled fields, error lines, in-field buttons and footer rows that the sign-in forms
 * share. Most functions create widgets under the given parent and return the one the caller has to
 * keep; an in-field button also gets a helper object that moves it whenever its field changes
 * size.
 */
#include "screens/shell/login_form_parts.h"

#include "i18n/i18n.h"
#include "widgets/ui_helpers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QEvent>
#include <QPushButton>
#include <QToolButton>

namespace orvo::login_form {

// Label and field share a vertical cell of their own, so the label stays on top even when `layout`
// is a row, as with first and last name.
QLineEdit* addField(QBoxLayout* layout, const QString& labelKey, const QString& objectName, QWidget* parent)
{
    auto* cell = new QVBoxLayout;
    cell->setSpacing(6);
    auto* label = ui::plainLabel(i18n::tr(labelKey), parent);
    label->setFont(ui::sizedFont(label->font(), 12.5, QFont::DemiBold));
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    label->setBuddy(field);
    cell->addWidget(label);
    cell->addWidget(field);
    layout->addLayout(cell);
    return field;
}

namespace {

// Keeps the button at the field's right edge, vertically centred, as the field resizes.
class TrailingPlacement : public QObject {
public:
    // Owned by the button, so it goes when the button does and needs no other owner.
    TrailingPlacement(QLineEdit* field, QToolButton* button) : QObject(button), m_field(field), m_button(button)
    {
        field->installEventFilter(this);
    }

    void place()
    {
        // Leaves 4 free above, below and to the right: in a field 34 high the button is 26 square
        // and starts 30 from the right edge.
        const int side = m_field->height() - 8;
        m_button->setFixedSize(side, side);
        m_button->move(m_field->width() - side - 4, 4);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_field && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        // Only watches: returning false lets the field handle the event itself.
        return false;
    }

private:
    QLineEdit* m_field;
    QToolButton* m_button;
};

}  // namespace

QToolButton* trailingButton(QLineEdit* field, const QString& objectName)
{
    auto* button = new QToolButton(field);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(18, 18));
    // The text stops short of the button instead of running under it.
    QMargins margins = field->textMargins();
    // The button's side is the height less 8, and its gap to the edge is 4, so it takes up the
    // height less 4: 30 for a field 34 high.
    margins.setRight(margins.right() + field->sizeHint().height() - 4);
    field->setTextMargins(margins);
    (new TrailingPlacement(field, button))->place();
    return button;
}

QLabel* errorText(QWidget* parent, const QString& objectName)
{
    auto* label = ui::plainLabel(QString(), parent);
    label->setObjectName(objectName);
    label->setProperty("tone", QStringLiteral("danger"));
    label->setFont(ui::sizedFont(label->font(), 12.5));
    label->setWordWrap(true);
    label->hide();
    return label;
}

// Only an absent text hides the label; an empty string that is present still shows an empty line.
void showError(QLabel* label, const std::optional<QString>& text)
{
    label->setVisible(text.has_value());
    label->setText(text.value_or(QString()));
}

QWidget* actionRow(QPushButton* cancel, QPushButton* main, QWidget* parent)
{
    // Without this, a push button inside a QDialog can be pressed by Enter typed in one of the
    // fields.
    main->setAutoDefault(false);
    return ui::buttonRow({cancel, main}, parent);
}

}  // namespace orvo::login_form
