/*
 * Lets the user import contacts from a CSV file: pick the file, have it read into rows, check and
 * edit them in a preview, then import the marked ones. The picked file, the rows and the selection
 * live in the state object; the widgets pass user actions to it, and its changed signal runs
 * render(), which refills the widgets from it. The steps that open a dialog or wait for the import
 * are coroutines, and after such a wait they go on with the screen only if a QPointer shows that
 * it still exists. openContactsImportCsv() shows the screen as a pushed page and tells its caller
 * whether contacts were imported.
 */
#include "screens/contacts/contacts_import_csv_screen.h"

#include "i18n/counts.h"
#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "models/json_readers.h"
#include "platform/platform.h"
#include "screens/contacts/contacts_import_csv_state.h"
#include "screens/contacts/import_row_editor.h"
#include "screens/shell/pushed_pages.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "utils/ordered_json.h"
#include "utils/save_bytes.h"
#include "utils/spawn.h"
#include "widgets/layout/narrow_move.h"
#include "widgets/dialogs/app_dialog.h"
#include "widgets/dialogs/dialog_header.h"
#include "widgets/dialogs/elided_label.h"
#include "widgets/dialogs/modal_routes.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/row_check_box.h"
#include "widgets/list/table_columns.h"
#include "widgets/layout/field_row_layout.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/busy_button.h"
#include "widgets/views/flow_layout.h"
#include "widgets/views/page_flow.h"
#include "widgets/views/pill.h"
#include "widgets/views/snack_bar.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// Works with string literals only; a key held in a char pointer has to go through QLatin1String
// instead, as in the loop over the detail keys in buildResults().
#define L QStringLiteral

namespace orvo {

namespace {

constexpr int kSideBySide = 900;  // narrowest body width with the two cards side by side

QFrame* makeCard(const QString& name, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(name);
    card->setProperty("surface", L("card"));
    return card;
}

// The label starts without text. render() looks it up by this object name to set the translation,
// so a name changed at the call must be changed in render() too. Plain text format keeps markup
// characters in a translation from being interpreted.
QLabel* heading(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", L("dialogTitle"));
    return label;
}

QLabel* wrapped(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A custom value as the preview shows it: "-" without one, list items joined, a position as JSON.
QString previewText(const QJsonValue& value)
{
    // Absent values are sorted out first, so the branches below deal with real ones. A list
    // holding "red" and "blue" comes out as "red, blue".
    if (isAbsent(value))
        return L("-");
    if (value.isArray()) {
        QStringList items;
        for (const QJsonValue& item : value.toArray())
            items.append(asString(item));
        return items.join(L(", "));
    }
    if (value.isObject())
        return QString::fromUtf8(compactJson(value));
    return asString(value);
}

// Turns an import row into the JSON the table works with. The contact keys are the ones the
// columns and the narrow cards read. "_index" is the row's position in the state's rows(), which
// serves as table id and leads selection and edit callbacks back to the right row; "_valid"
// decides whether the row may be marked.
QJsonObject previewRow(const ImportRow& row, int index)
{
    return {{L("_index"), index},
            {L("_valid"), row.isValid()},
            {L("first_name"), row.firstName},
            {L("last_name"), row.lastName},
            {L("email"), row.email},
            {L("phone"), row.phone},
            {L("mobile"), row.mobile},
            {L("contact_company_name"), row.companyName},
            {L("custom_fields"), row.customFields}};
}

// Both layouts use this: the table takes the cell as it is, while the narrow card builds its own
// pill from the cell's text and colour, so the two show the same status.
TableCell statusCell(bool valid)
{
    return TableCell::pillOf(i18n::tr(valid ? L("importcsv.valid") : L("importcsv.invalid")),
                             QColor(valid ? kSuccessRgb : kErrorRgb));
}

}  // namespace

// The order matters: render() looks up and dereferences widgets made by the three build methods,
// so it may first run when all of them exist. The state is a child of the screen and is deleted
// with it.
ContactsImportCsvScreen::ContactsImportCsvScreen(QString contactType, QWidget* parent)
    : QWidget(parent), m_state(new ContactsImportCsvState(std::move(contactType), this))
{
    setObjectName(L("contactsImportCsvScreen"));
    setProperty("surface", L("page"));
    auto* body = new QWidget;
    body->setObjectName(L("importBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(16);
    // A plain QBoxLayout rather than a horizontal one, because arrangeCards() switches its
    // direction when the screen gets narrow.
    m_cards = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cards->setSpacing(16);
    m_cards->addWidget(buildInstructions(), 1);
    m_cards->addWidget(buildUpload(), 1);
    column->addLayout(m_cards);

    m_banner = new QFrame(body);
    m_banner->setObjectName(L("encodingBanner"));
    m_banner->setProperty("surface", L("warningTint"));
    auto* bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(14, 10, 14, 10);
    auto* bannerIcon = new QLabel(m_banner);
    bannerIcon->setPixmap(icons::pixmap(L("warning_amber"), QColor(kWarningRgb), 20));
    bannerRow->addWidget(bannerIcon, 0, Qt::AlignTop);
    bannerRow->addWidget(wrapped(L("encodingText"), m_banner), 1);
    column->addWidget(m_banner);

    m_results = buildResults();
    column->addWidget(m_results, 1);
    // Takes up the spare height while the results card is hidden, so that the two cards keep to
    // the top. Once the results are visible, their stretch factor of 1 claims that height instead.
    column->addStretch();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(ui::plainScrollArea(body, this));

    connect(m_state, &ContactsImportCsvState::changed, this, &ContactsImportCsvScreen::render);
    connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, [this] {
        // Forces renderTable() to rebuild the columns. The marker cannot match a real key: without
        // custom columns the key is empty, and otherwise it contains a "|".
        m_columnsFor = L("-");  // headers in the new language
        render();
    });
    render();
}

// Any type other than "lead" gets the customer title. The caller needs the key before a screen
// exists, as the title goes into the options of the pushed page.
QString ContactsImportCsvScreen::titleKey(const QString& contactType)
{
    return contactType == u"lead" ? L("importcsv.titleLead") : L("importcsv.titleCustomer");
}

QWidget* ContactsImportCsvScreen::buildInstructions()
{
    QFrame* card = makeCard(L("instructionsCard"), this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    column->addWidget(heading(L("howTo"), card));
    column->addWidget(wrapped(L("requiredIntro"), card));
    // Stays empty here; render() fills it, since the chips depend on the language and on the
    // custom field definitions.
    m_chipsBox = new QWidget(card);
    m_chipsBox->setObjectName(L("columnChips"));
    m_chips = new FlowLayout(m_chipsBox, 6, 6);
    m_chips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipsBox);
    QLabel* note = wrapped(L("utf8Note"), card);
    note->setProperty("textStyle", L("caption"));
    column->addWidget(note);
    // Pushes the sample button to the bottom edge of the card; the upload card does the same with
    // its process button, so the two line up when the cards stand side by side.
    column->addStretch();
    auto* sample = new QPushButton(card);
    sample->setObjectName(L("downloadSample"));
    sample->setProperty("variant", L("outlined"));
    sample->setIcon(icons::icon(L("download"), Token::accent));
    onPress(sample, [this] { spawn(downloadSample()); });
    column->addWidget(sample, 0, Qt::AlignLeft);
    return card;
}

QWidget* ContactsImportCsvScreen::buildUpload()
{
    QFrame* card = makeCard(L("uploadCard"), this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(10);
    column->addWidget(heading(L("attachFile"), card));
    m_dropZone = new QPushButton(card);
    m_dropZone->setObjectName(L("dropZone"));
    m_dropZone->setProperty("variant", L("outlined"));
    m_dropZone->setMinimumHeight(110);
    m_dropZone->setIconSize(QSize(28, 28));
    m_dropZone->setIcon(icons::icon(L("upload_file"), Token::muted));
    onPress(m_dropZone, [this] { spawn(pickFile()); });
    column->addWidget(m_dropZone);

    m_fileLine = new QWidget(card);
    m_fileLine->setObjectName(L("fileLine"));
    auto* fileRow = new QHBoxLayout(m_fileLine);
    fileRow->setContentsMargins(0, 0, 0, 0);
    m_fileName = new ElidedLabel(QString(), m_fileLine);
    m_fileName->setObjectName(L("fileName"));
    fileRow->addWidget(m_fileName, 1);
    auto* clear = new QToolButton(m_fileLine);
    clear->setObjectName(L("clearFile"));
    clear->setIcon(icons::icon(L("close"), QColor(kErrorRgb)));
    clear->setAutoRaise(true);
    connect(clear, &QToolButton::clicked, m_state, &ContactsImportCsvState::clearFile);
    fileRow->addWidget(clear);
    column->addWidget(m_fileLine);
    column->addStretch();

    m_process = new BusyButton(QString(), 16, card);
    m_process->setObjectName(L("processFile"));
    connect(m_process, &QPushButton::clicked, this, &ContactsImportCsvScreen::processFile);
    column->addWidget(m_process);
    return card;
}

// Builds the preview card: the summary with its two buttons, and a table that has a second form
// for narrow widths. All callbacks identify a row by its "_index", and they change the selection
// through the state rather than in the table.
QWidget* ContactsImportCsvScreen::buildResults()
{
    QFrame* card = makeCard(L("resultsCard"), this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    // The summary beside its buttons, or above them, whole, where they do not fit side by side;
    // the two buttons wrap onto two lines at the narrowest.
    auto* top = new FieldRowLayout(nullptr, 12);
    m_summary = wrapped(L("summary"), card);
    // Less room than this and the summary goes above the buttons rather than into a thin column.
    m_summary->setMinimumWidth(200);
    top->addWidget(m_summary, 1);
    auto* markAll = new QPushButton(card);
    markAll->setObjectName(L("markAll"));
    markAll->setProperty("variant", L("outlined"));
    // The same action as the checkbox in the table header, so the button and the header cannot
    // drift apart.
    connect(markAll, &QPushButton::clicked, m_state, &ContactsImportCsvState::toggleAll);
    m_import = new BusyButton(QString(), 16, card);
    m_import->setObjectName(L("importSelected"));
    m_import->setProperty("variant", L("success"));
    onPress(m_import, [this] { spawn(importRows()); });
    top->addWidget(ui::buttonRow({markAll, m_import}, card), 0);
    column->addLayout(top);

    ResponsiveTableOptions options;
    // Makes the position in the state's rows the table id. renderTable() relies on this when it
    // passes the selected indexes on as ids.
    options.rowId = [](const QJsonObject& row) { return asInt(row.value(L("_index"))); };
    options.maySelect = [](const QJsonObject& row) { return row.value(L("_valid")).toBool(); };
    // The new checked value is ignored because the state flips its own entry; renderTable() then
    // hands the resulting selection back to the table.
    options.onSelect = [this](qint64 index, bool) { m_state->toggleRow(int(index)); };
    options.onToggleAll = [this] { m_state->toggleAll(); };
    options.compact = true;
    // Builds one row for the narrow layout. The index and validity are read out once and the
    // handlers capture the index by value, since the row reference is not theirs to keep after the
    // builder returns.
    options.mobileCardBuilder = [this](const QJsonObject& row, QWidget* parent) -> QWidget* {
        const int index = int(asInt(row.value(L("_index"))));
        const bool valid = row.value(L("_valid")).toBool();
        auto* item = new QWidget(parent);
        auto* line = new QHBoxLayout(item);
        line->setContentsMargins(12, 8, 8, 8);
        auto* check = new RowCheckBox(QString(), item);
        check->setObjectName(L("rowCheck"));
        check->setEnabled(valid);
        check->setChecked(m_state->isSelected(index));
        // Listens to clicked, which Qt emits for user action but not for setChecked(). The update
        // from the state below therefore cannot toggle the row a second time.
        connect(check, &QCheckBox::clicked, m_state, [this, index] { m_state->toggleRow(index); });
        // The card has to follow the selection by itself: the row JSON holds no selection, so
        // marking a row leaves the rows equal and renderTable() does not set them again. With the
        // checkbox as context object, the connection ends when the card is deleted.
        connect(m_state, &ContactsImportCsvState::changed, check, [this, check, index] {
            const QSignalBlocker block(check);
            check->setChecked(m_state->isSelected(index));
        });
        line->addWidget(check);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Trimming removes the joining space when one part is missing: an empty first name and
        // "Lee" give "Lee". With both parts empty the title falls back to a dash.
        const QString name = QStringList{asString(row.value(L("first_name"))), asString(row.value(L("last_name")))}
                                 .join(L(" ")).trimmed();
        auto* title = new ElidedLabel(name.isEmpty() ? L("—") : name, item);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        texts->addWidget(title);
        QStringList details;
        // Empty fields are left out, so the details have no doubled separators: an e-mail and a
        // company alone give two parts with one dot between them.
        for (const char* key : {"email", "phone", "mobile", "contact_company_name"}) {
            const QString text = asString(row.value(QLatin1String(key)));
            if (!text.isEmpty())
                details.append(text);
        }
        // Up to three lines: an address or a number is what tells a row from the next, so the
        // narrow list wraps it rather than cutting it at once.
        auto* detail = new ElidedLabel(details.join(L(" · ")), item);
        detail->setMaxLines(3);
        detail->setProperty("tone", L("muted"));
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        const TableCell status = statusCell(valid);
        auto* pill = new Pill(status.text, *status.pill, true, item);
        line->addWidget(pill);
        auto* edit = new QToolButton(item);
        edit->setObjectName(L("editRow"));
        edit->setIcon(icons::icon(L("edit"), Token::muted));
        edit->setToolTip(i18n::tr(L("common.edit")));
        edit->setAutoRaise(true);
        onPress(edit, [this, index] { spawn(editRow(index)); });
        line->addWidget(edit);
        // Too narrow for the status beside the texts, it goes under them, in every row alike.
        auto* move = new NarrowMove(item, pill, texts, texts->count());
        if (parent)
            move->joinList(parent);
        return item;
    };
    m_table = new ResponsiveTable(std::move(options), card);
    m_table->setObjectName(L("previewTable"));
    m_table->setMinimumHeight(380);
    column->addWidget(m_table, 1);
    return card;
}

// Refills the whole screen from the state. It runs at the end of construction, on each change of
// the state and on a language change, so it must give the same result however often it is called,
// and it must not change the state itself, which could start it again.
void ContactsImportCsvScreen::render()
{
    const auto text = [this](const char* name, const QString& key) {
        if (auto* label = findChild<QLabel*>(QLatin1String(name)))
            label->setText(i18n::tr(key));
    };
    text("howTo", L("importcsv.howTo"));
    text("requiredIntro", L("importcsv.requiredIntro"));
    text("utf8Note", L("importcsv.utf8Note"));
    text("attachFile", L("importcsv.attachFile"));
    text("encodingText", L("importcsv.encodingWarn"));
    // Unlike the helper above, which skips a label it cannot find, these three lookups are
    // dereferenced at once. The object names must match those given in the build methods.
    findChild<QPushButton*>(L("downloadSample"))->setText(i18n::tr(L("importcsv.downloadSample")));
    findChild<QPushButton*>(L("markAll"))->setText(i18n::tr(L("importcsv.markAll")));
    findChild<QToolButton*>(L("clearFile"))->setToolTip(i18n::tr(L("common.close")));

    // The columns the file should have: the contact fields, then the custom labels.
    QStringList names{i18n::tr(L("contacts.firstName")) + L(" *"), i18n::tr(L("contacts.lastName")),
                      i18n::tr(L("contacts.email")), i18n::tr(L("contacts.phone")), i18n::tr(L("contacts.mobile")),
                      i18n::tr(L("contacts.company")), i18n::tr(L("importcsv.position")), i18n::tr(L("importcsv.notes"))};
    for (const CustomFieldDef& def : m_state->definitions())
        names.append(def.fieldLabel);
    // takeAt() only detaches the item, and deleting a layout item does not delete its widget. Both
    // have to go, or the old chips would stay in the box after every render.
    while (QLayoutItem* item = m_chips->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& name : names) {
        auto* chip = new QLabel(name, m_chipsBox);
        // Custom field labels are data, so any markup in them is displayed as typed.
        chip->setTextFormat(Qt::PlainText);
        chip->setProperty("surface", L("accentTint"));
        chip->setContentsMargins(8, 2, 8, 2);
        m_chips->addWidget(chip);
    }

    const std::optional<ImportFile>& file = m_state->file();
    m_dropZone->setText(file ? file->name : i18n::tr(L("importcsv.dropOrClick")));
    m_fileLine->setVisible(file.has_value());
    m_fileName->setFullText(file ? file->name : QString());
    m_process->setLabel(i18n::tr(L("importcsv.processFile")));
    m_process->setBusy(m_state->processing());
    m_process->setEnabled(file.has_value() && !m_state->processing());

    m_banner->setVisible(m_state->encodingWarning());
    // The whole results card, with its summary and import button, appears only while there are
    // rows.
    m_results->setVisible(!m_state->rows().isEmpty());
    // The first count covers every row read, the second those marked: with 5 rows and 3 marked,
    // the two phrases carry 5 and 3.
    m_summary->setText(i18n::trCount(L("importcsv.rowsFound"), m_state->rows().size()) + L(" · ")
                       + i18n::trCount(L("importcsv.markedForImport"), m_state->selected().size()));
    m_import->setLabel(i18n::tr(L("importcsv.importSelected")));
    m_import->setBusy(m_state->importing());
    m_import->setEnabled(!m_state->selected().isEmpty() && !m_state->importing());
    renderTable();
}

QList<QJsonObject> ContactsImportCsvScreen::tableRows() const
{
    QList<QJsonObject> rows;
    rows.reserve(m_state->rows().size());
    for (int i = 0; i < m_state->rows().size(); ++i)
        rows.append(previewRow(m_state->rows().at(i), i));
    return rows;
}

// Updates the table in three steps, each at its own cost: columns when the shown custom fields or
// the language changed, rows when their content changed, and the selection every time. The columns
// come first so that new rows meet the columns meant for them.
void ContactsImportCsvScreen::renderTable()
{
    const QList<CustomFieldDef> shown = m_state->previewDefinitions();
    QStringList key;
    // Name and label both go into the key, so a renamed label rebuilds the headers too. Fields
    // city/City and size/Size give "city|City" and "size|Size" on two lines.
    for (const CustomFieldDef& def : shown)
        key.append(def.fieldName + QLatin1Char('|') + def.fieldLabel);
    if (key.join(QLatin1Char('\n')) != m_columnsFor) {
        m_columnsFor = key.join(QLatin1Char('\n'));
        QList<TableColumnDef> cols{columns::text(i18n::tr(L("contacts.firstName")), L("first_name")),
                                   columns::text(i18n::tr(L("contacts.lastName")), L("last_name")),
                                   columns::text(i18n::tr(L("contacts.email")), L("email")),
                                   columns::text(i18n::tr(L("contacts.phone")), L("phone")),
                                   columns::text(i18n::tr(L("contacts.mobile")), L("mobile")),
                                   columns::text(i18n::tr(L("contacts.company")), L("contact_company_name"))};
        for (const CustomFieldDef& def : shown) {
            // Copied because def refers into a list local to this method, while the cell callback
            // lives on in the table.
            const QString name = def.fieldName;
            cols.append(columns::text(def.fieldLabel, [name](const QJsonObject& row) {
                return previewText(row.value(L("custom_fields")).toObject().value(name));
            }));
        }
        TableColumnDef status;
        status.label = i18n::tr(L("importcsv.status"));
        status.cell = [](const QJsonObject& row) { return statusCell(row.value(L("_valid")).toBool()); };
        cols.append(status);
        // The action is kept by the table, so it checks that the screen still exists before it
        // starts an edit.
        QPointer<ContactsImportCsvScreen> self(this);
        cols.append(columns::actions({CellAction{L("edit"), i18n::tr(L("common.edit")),
                                                 [self](const QJsonObject& row, QPoint) {
                                                     if (self)
                                                         spawn(self->editRow(int(asInt(row.value(L("_index"))))));
                                                 },
                                                 std::nullopt}}));
        m_table->setColumns(cols);
    }
    QList<QJsonObject> rows = tableRows();
    // Compares contents before setting them, so a change of selection alone does not make the
    // table take in its rows anew.
    if (rows != m_table->rows())
        m_table->setRows(std::move(rows));
    SelectedIds ids;
    for (int index : m_state->selected())
        ids.insert(index);
    m_table->setSelectedIds(ids);
}

// Measures the screen's own width: at 900 the cards stand side by side, at 899 the upload card
// goes below the instructions.
void ContactsImportCsvScreen::arrangeCards()
{
    const QBoxLayout::Direction direction = width() >= kSideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_cards->direction() != direction)
        m_cards->setDirection(direction);
}

void ContactsImportCsvScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeCards();
}

// Runs at each show, so open() is called again when the page is hidden and shown once more. By
// then the constructor has connected the changed signal, so what open() announces reaches
// render().
void ContactsImportCsvScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    arrangeCards();
    m_state->open();
}

// Hands the name and full contents of one file to the state; turning them into rows is a separate
// step with its own button. Without a file dialog service the press does nothing.
QCoro::Task<> ContactsImportCsvScreen::pickFile()
{
    platform::FileDialogs* dialogs = platform::Registry::fileDialogs();
    if (!dialogs)
        co_return;
    QPointer<ContactsImportCsvScreen> self(this);
    const QString title = i18n::tr(L("importcsv.attachFile"));
    const QStringList filters{L("CSV (*.csv *.txt)")};
    QCoro::Task<QStringList> picking = dialogs->openFiles(title, filters, false);
    const QStringList paths = co_await std::move(picking);
    // The screen may be gone by the time the dialog closes. An empty list or an empty path ends
    // the step without a message and leaves the state as it was.
    if (!self || paths.isEmpty() || paths.first().isEmpty())
        co_return;
    QFile file(paths.first());
    if (!file.open(QIODevice::ReadOnly)) {
        showSnackBar(this, i18n::tr(L("importcsv.emptyOrBad")));
        co_return;
    }
    // The name is passed without its folders, as the drop zone and the file line display it. The
    // contents are read into memory here, so the file itself is not needed later on.
    m_state->pickFile({QFileInfo(file.fileName()).fileName(), file.readAll()});
}

// Reading happens within this call, and only its bad outcomes need a message. After a successful
// read the rows reach the screen through render(). The silent results are listed instead of using
// a default, so a compiler can warn when a new one is added and not handled.
void ContactsImportCsvScreen::processFile()
{
    switch (m_state->process()) {
    case ContactsImportCsvState::ProcessResult::empty:
        showSnackBar(this, i18n::tr(L("importcsv.emptyOrBad")));
        break;
    case ContactsImportCsvState::ProcessResult::failed:
        showSnackBar(this, m_state->failureText());
        break;
    case ContactsImportCsvState::ProcessResult::nothing:
    case ContactsImportCsvState::ProcessResult::read:
        break;
    }
}

// The index comes from a table row or card and is checked against the current rows before at()
// uses it, as at() requires a valid position. A dialog closed without a result leaves the row
// unchanged.
QCoro::Task<> ContactsImportCsvScreen::editRow(int index)
{
    if (index < 0 || index >= m_state->rows().size())
        co_return;
    QPointer<ContactsImportCsvScreen> self(this);
    QCoro::Task<std::optional<ImportRowEdit>> editing = editImportRow(this, m_state->rows().at(index),
                                                                     m_state->editableDefinitions());
    const std::optional<ImportRowEdit> edit = co_await std::move(editing);
    if (!self || !edit)
        co_return;
    m_state->applyEdit(index, *edit);
}

// Asks first, then lets the state do the import. The checks at the top cover a press that comes
// with nothing marked or while an import is running. A missing outcome ends it silently; otherwise
// the message is shown for success and failure alike.
QCoro::Task<> ContactsImportCsvScreen::importRows()
{
    if (m_state->selected().isEmpty() || m_state->importing())
        co_return;
    QPointer<ContactsImportCsvScreen> self(this);
    ConfirmOptions options;
    options.title = i18n::tr(L("importcsv.confirmTitle"));
    options.type = ConfirmType::warning;
    QCoro::Task<bool> asking = showAppConfirm(this, i18n::tr(m_state->isLead() ? L("importcsv.confirmLead") : L("importcsv.confirmCustomer")),
                                              i18n::tr(L("importcsv.confirmOk")), i18n::tr(L("common.cancel")), options);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    QCoro::Task<std::optional<ImportOutcome>> importing = m_state->importSelected();
    const std::optional<ImportOutcome> outcome = co_await std::move(importing);
    if (!self || !outcome)
        co_return;
    showSnackBar(this, outcome->message);
    // Only a successful import closes the page, so after a failure the rows stay for another try.
    // The true passed here is what openContactsImportCsv() returns to its caller.
    if (outcome->imported)
        closePageWith(this, true);
}

// Has three endings: a saved file gives a short message, a cancelled dialog gives nothing, and a
// failed save opens a window with the text.
QCoro::Task<> ContactsImportCsvScreen::downloadSample()
{
    if (!platform::Registry::fileDialogs())
        co_return;
    QPointer<ContactsImportCsvScreen> self(this);
    const QByteArray bytes = m_state->sampleCsv();
    const QString title = i18n::tr(L("importcsv.downloadSample"));
    const QStringList filters{L("CSV (*.csv)")};
    std::optional<QString> path;
    // Carries the failure out of the handler, because C++ does not allow co_await inside a catch
    // block and the fallback window below has to be awaited.
    bool failed = false;
    try {
        QCoro::Task<std::optional<QString>> saving = saveBytesAs(title, L("contacts_sample.csv"), filters, bytes);
        path = co_await std::move(saving);
    } catch (const std::exception&) {
        failed = true;
    }
    // No path and no failure means the user cancelled. A failure also leaves the path empty, so
    // the flag has to be tested along with it.
    if (!self || (!failed && !path))
        co_return;
    if (!failed) {
        showSnackBar(this, i18n::tr(L("importcsv.sampleSaved")));
        co_return;
    }
    // Not saved: the text itself, to copy by hand.
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Title and text are captured by value, so the builder depends neither on this screen nor on
    // the locals of the coroutine.
    ModalBuilder builder = [title, text](ModalLayer&) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(L("sampleText"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(20, 16, 20, 16);
        column->addWidget(new DialogHeader(title, box));
        auto* view = new QPlainTextEdit(text, box);
        view->setObjectName(L("sampleTextView"));
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setMinimumHeight(220);
        column->addWidget(view);
        return box;
    };
    ModalOptions options;
    options.showCloseButton = false;  // the header has its own
    QCoro::Task<std::any> shown = showAppModalAny(this, std::move(builder), options);
    co_await std::move(shown);
}

// The type is taken by value so that the coroutine holds its own copy while it waits, and the page
// builder captures another. A page closed without a result, for example by going back, counts as
// false: nothing was imported.
QCoro::Task<bool> openContactsImportCsv(QWidget* context, QString contactType)
{
    PushPageOptions options;
    options.title = i18n::tr(ContactsImportCsvScreen::titleKey(contactType));
    PageBuilder build = [contactType](PushedPage&) -> QWidget* { return new ContactsImportCsvScreen(contactType); };
    auto shown = pushPage<bool>(context, std::move(build), options);
    const std::optional<bool> imported = co_await std::move(shown);
    co_return imported.value_or(false);
}

}  // namespace orvo
