#pragma once

#include "widgets/views/saving_form_view.h"

#include <QCoroTask>

class QLabel;
class QLineEdit;

namespace orvo {

class FieldBox;
class FieldRowLayout;
class PostFormState;

// The post form: title, type and status, content, hashtags, the schedule, and the link fields.
// A blank title keeps it open with "required" under the field; only an accepted save closes it.
class PostFormView : public SavingFormView {
    Q_OBJECT
public:
    static constexpr int kWidth = 640;

    explicit PostFormView(PostFormState* state, QWidget* parent = nullptr);

    // The schedule button's flow: a day, then a time of that day (tests drive it).
    [[nodiscard]] QCoro::Task<> pickSchedule();

private:
    void renderSchedule();
    void renderRefusals();

    PostFormState* m_state;
    FieldRowLayout* m_selectors = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_titleError = nullptr;
    FieldBox* m_schedule = nullptr;
    QLabel* m_scheduleText = nullptr;
};

}  // namespace orvo
