// The contact imports with stand-in data: the CSV import page with a processed file (valid and
// invalid rows, the encoding banner: question marks where a code page lacked letters), its row editor, and the company database wide, narrow and
// with a company's detail.

#include "screens.h"

#include "screens/contacts/cdb_companies_screen.h"
#include "screens/contacts/cdb_companies_state.h"
#include "screens/contacts/cdb_company_detail.h"
#include "screens/contacts/contacts_import_csv_screen.h"
#include "screens/contacts/contacts_import_csv_state.h"
#include "screens/contacts/import_row_editor.h"
#include "utils/spawn.h"

#include <QDeadlineTimer>

#include <memory>

using namespace orvo;

namespace {

// Registers the pictures of the CSV import page and of the company database. importPage and
// companies each return a shown screen with its data in, and leave the sign-in to their callers,
// which must do it first because both screens load from the server. The dialog pages start a
// coroutine over such a screen, keep its task while the picture is saved, and pass it to
// closeDialog before the screen is destroyed.
constexpr QSize kNarrow(420, 860);

// One header and five rows of eight columns, separated by semicolons. Among them are a phone in a
// spreadsheet's exponent form, a row with nothing but a mobile number, names made of question
// marks and a Cyrillic name. Converting from QString makes the bytes UTF-8.
const QByteArray kFile = QStringLiteral(
    "First name;Last name;Email;Phone;Mobile phone;Company;Position;Notes\n"
    "Ani;Petrosyan;ani.petrosyan@example.am;1.2E+10;+374 91 12-34-56;Ararat Trade;Director;VIP\n"
    ";;;;+37477000111;;;\n"
    "Armen;Grigoryan;armen@example.com;+374 10 55 66 77;;Yerevan Soft;Engineer;\n"
    "????;???;;;+37499123456;;;\n"
    "Ольга;Смирнова;olga@example.ru;;+7 (495) 123-45-67;Baltic Foods;Buyer;Called twice\n").toUtf8();

std::unique_ptr<ContactsImportCsvScreen> importPage(QSize size)
{
    auto screen = std::make_unique<ContactsImportCsvScreen>(QStringLiteral("lead"));
    screen->resize(size);
    screen->show();
    // Must pass before the file is processed, so that the definitions are there when its columns
    // are read.
    screens::settle(400);  // the custom-field definitions
    screen->state()->pickFile({QStringLiteral("leads_march.csv"), kFile});
    // Works on the file picked just before. Callers read the rows or save the picture right after
    // this returns.
    screen->processFile();
    return screen;
}

bool renderImport(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    auto screen = importPage(size);
    return screens::save(screen.get(), dir, file, size);
}

std::unique_ptr<CdbCompaniesScreen> companies(QSize size)
{
    auto screen = std::make_unique<CdbCompaniesScreen>();
    screen->setAttribute(Qt::WA_StyledBackground);
    screen->setProperty("surface", QStringLiteral("page"));
    screen->resize(size);
    screen->show();
    QDeadlineTimer deadline(10000);
    CdbCompaniesState* state = screen->state();
    // The cities arrive apart from the rows, so both are awaited; otherwise the picture could show
    // the page without them. After ten seconds the screen is returned as it is.
    while ((state->list()->loading() || state->list()->rows().isEmpty() || state->cities().isEmpty())
           && !deadline.hasExpired())
        screens::settle(50);
    return screen;
}

bool renderCompanies(const QString& dir, const QString& file, QSize size)
{
    if (!screens::signIn())
        return false;
    auto screen = companies(size);
    screen->state()->list()->setRowSelected(3, true);
    screen->state()->list()->setRowSelected(4, true);
    return screens::save(screen.get(), dir, file, size);
}

}  // namespace

ORVO_SCREEN_PAGE("contacts-import-csv", [](const QString& dir, const QString& file) {
    return renderImport(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-import-csv-narrow", [](const QString& dir, const QString& file) {
    return renderImport(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("contacts-import-csv-dialog", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    auto screen = importPage(screens::kWindowSize);
    // Index 1 is the second processed row; in the order of the file that is the line with only a
    // mobile number. The task stays suspended while the editor is open.
    QCoro::Task<std::optional<ImportRowEdit>> shown =
        editImportRow(screen.get(), screen->state()->rows().at(1), screen->state()->editableDefinitions());
    const bool saved = screens::save(screen.get(), dir, file);
    screens::closeDialog(screen.get(), std::move(shown));
    return saved;
});

ORVO_SCREEN_PAGE("contacts-import-leads", [](const QString& dir, const QString& file) {
    return renderCompanies(dir, file, screens::kWindowSize);
});

ORVO_SCREEN_PAGE("contacts-import-leads-narrow", [](const QString& dir, const QString& file) {
    return renderCompanies(dir, file, kNarrow);
});

ORVO_SCREEN_PAGE("contacts-import-leads-dialog", [](const QString& dir, const QString& file) {
    if (!screens::signIn())
        return false;
    auto screen = companies(screens::kWindowSize);
    // Opens the first company, so the list must have rows by now. The detail's pictures load after
    // it opens, hence the pause below.
    QCoro::Task<bool> shown = showCdbCompanyDetail(screen.get(), screen->state()->list()->rows().first());
    screens::settle(800);  // the pictures
    const bool saved = screens::save(screen.get(), dir, file);
    // The task is moved in so that the coroutine ends while the screen it works on still exists.
    screens::closeDialog(screen.get(), std::move(shown));
    return saved;
});
