#pragma once

// The page of one reference list, shared by the four reference screens: an EntityListView over
// the state's list with an Add button, edit and delete buttons by the user's rights (table cell
// actions when wide, buttons at the end of each entry when narrow), and the delete question.
// Each screen gives its columns, the parts of its narrow entry and what opens its form.

#include "screens/catalogue/reference_list_state.h"
#include "utils/spawn.h"
#include "widgets/list/entity_list_view.h"
#include "widgets/list/json_rows_model.h"
#include "widgets/views/saving_form_view.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace orvo {

class RecordSaveState;

// What one screen shows of its rows.
struct ReferenceLook {
    QList<TableColumnDef> columns;  // the Actions column is added after them
    std::function<QWidget*(const QJsonObject& row, QWidget* parent)> entryIcon;
    std::function<QString(const QJsonObject& row)> entryTitle;
    // The subtitle's parts, joined with " · "; empty parts are left out.
    std::function<QStringList(const QJsonObject& row)> entrySubtitle;
    QWidget* header = nullptr;  // under the title (taken over)
    // The delete question's text; the row's name field when not given.
    std::function<QString(const QJsonObject& row)> deleteMessage;
};

class ReferenceListView : public QWidget {
    Q_OBJECT
public:
    using LookFn = std::function<ReferenceLook()>;
    using FormFn = std::function<void(std::optional<QJsonObject> row)>;

    ReferenceListView(ReferenceListState* state, LookFn look, FormFn openForm, QWidget* parent = nullptr);

    EntityListView* listView() const { return m_view; }
    // Asks with the row's delete message (danger), then deletes; a refusal shows in a snack bar.
    [[nodiscard]] QCoro::Task<> confirmDelete(QJsonObject row);
    // The delete question of a row.
    QString deleteMessage(const QJsonObject& row) const;
    // Builds the look again (language, rights or the screen's own figures changed).
    void relook();

    // Makes a form dialog that saves through `save` (it gives `save` its body).
    using DialogFactory = std::function<SavingFormView*(RecordSaveState* save)>;
    // Opens the form `make` gives for `row` (a new row without one), saving to the row's address
    // or the create path; reloads the list after a save.
    [[nodiscard]] QCoro::Task<> runForm(std::optional<QJsonObject> row, DialogFactory make);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    EntityListViewOptions options();
    QWidget* entry(const ReferenceLook& look, const QJsonObject& row, QWidget* parent);
    void fitAddButton();

    ReferenceListState* m_state;
    LookFn m_look;
    FormFn m_openForm;
    std::function<QString(const QJsonObject&)> m_deleteMessage;
    EntityListView* m_view = nullptr;
    QPointer<QPushButton> m_add;
};

// Shows `text` in the snack bar of the window `from` lies in, while `from` is still shown.
void referenceApiError(QWidget* from, const QString& text);

// The look of the reference form dialogs titled `title`: a refusal shows in the snack bar.
SavingFormOptions referenceFormLook(const QString& title);

// `page` as the only child of `screen`'s layout, without margins.
void fillWithPage(QWidget* screen, QWidget* page);

// The page of a reference screen: a ReferenceListView filling `screen`, whose Add, edit and
// tap open `screen->form(row)` while the screen exists.
template <typename Screen>
ReferenceListView* placeReferencePage(Screen* screen, ReferenceListState* state, ReferenceListView::LookFn look)
{
    QPointer<Screen> self(screen);
    auto* page = new ReferenceListView(state, std::move(look), [self](std::optional<QJsonObject> row) {
        if (self)
            spawn(self->form(std::move(row)));
    }, screen);
    fillWithPage(screen, page);
    return page;
}

}  // namespace orvo
