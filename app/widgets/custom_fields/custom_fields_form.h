#pragma once

// The custom-field section of a record form: one editor per definition of a controller. Every
// change goes straight into the controller's values; the form has no save of its own (the
// screen calls the controller's validate and collect).

#include "models/custom_field.h"

#include <QCoroTask>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace orvo {

class CustomFieldsController;
class FieldBox;

class CustomFieldsForm : public QWidget {
    Q_OBJECT
public:
    // `controller` belongs to the screen and must outlive the form. Without definitions the form
    // shows nothing and takes no space.
    explicit CustomFieldsForm(CustomFieldsController* controller, QWidget* parent = nullptr);

    CustomFieldsController* controller() const { return m_controller; }
    // The editor of a field (tests and the screens' focus): named "cf_" + the field name.
    QWidget* editorOf(const QString& fieldName) const;

private:
    QWidget* makeEditor(const CustomFieldDef& def);
    QWidget* textEditor(const CustomFieldDef& def);
    QWidget* dateEditor(const CustomFieldDef& def);
    QWidget* selectEditor(const CustomFieldDef& def);
    QWidget* multiSelectEditor(const CustomFieldDef& def);
    QWidget* checkboxEditor(const CustomFieldDef& def);
    QWidget* gpsEditor(const CustomFieldDef& def);
    void showDate(FieldBox* box, const CustomFieldDef& def);
    [[nodiscard]] QCoro::Task<> pickDate(CustomFieldDef def, FieldBox* box);

    CustomFieldsController* m_controller;
};

}  // namespace orvo
