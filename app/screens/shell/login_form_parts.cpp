#include "screens/shell/login_form_parts.h"

#include "i18n/i18n.h"
#include "widgets/ui_helpers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvo::login_form {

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

void showError(QLabel* label, const std::optional<QString>& text)
{
    label->setVisible(text.has_value());
    label->setText(text.value_or(QString()));
}

QWidget* actionRow(QPushButton* cancel, QPushButton* main, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(cancel);
    layout->addWidget(main);
    main->setAutoDefault(false);
    return row;
}

}  // namespace orvo::login_form
