// The one-line column helpers: what each reads from a row and how its cell is drawn, and the
// avatar column painted by the avatar's own painter.

#include "app_fixture.h"

#include "i18n/i18n.h"
#include "models/json_readers.h"
#include "theme/theme.h"
#include "widgets/list/responsive_table.h"
#include "widgets/list/responsive_table_delegate.h"
#include "widgets/list/responsive_table_pane.h"
#include "widgets/list/table_columns.h"
#include "widgets/ui_helpers.h"
#include "widgets/views/initials_avatar.h"
#include "widgets/views/status_pills.h"

#include <QLabel>
#include <QtTest>

using namespace orvo;

namespace {

// Runs the column helpers over one fixed JSON row and compares every cell with an expected value,
// then paints a real table and probes one pixel. readsTheRow_data pairs a TableColumnDef with an
// Expected, and readsTheRow calls the column's cell function on kRow and compares field by field.
// The row mixes text, numbers written as text, an empty last name and an unreadable date, so each
// fallback has a key to read. Changing a value in kRow changes what several data rows must expect.
const QJsonObject kRow{{"id", 7},
                       {"name", "Anna Petrosyan"},
                       {"first_name", "Anna"},
                       {"last_name", ""},
                       {"email", "anna@example.am"},
                       {"items", "12"},
                       {"total", "1234.5"},
                       {"currency", "USD"},
                       {"created_at", "2025-03-28T10:30:00"},
                       {"broken_date", "yesterday"},
                       {"status", "archived"},
                       {"paid_status", "paid"},
                       {"status_name", "VIP"},
                       {"status_color", "#0a0"}};

struct Expected {
    // Qt's metatype system needs a default constructor, and the one below, whose first argument is
    // required, would otherwise suppress it.
    Expected() = default;
    // The tail is defaulted, so a data row stops at the last field that differs from a plain text
    // cell. Arguments are positional: to set a pill, the second line and the three flags must be
    // written out first.
    Expected(QString t, QString s = {}, bool n = false, bool b = false, bool m = false, std::optional<QColor> p = {},
             std::optional<QString> a = {})
        : text(std::move(t)), secondary(std::move(s)), numeric(n), bold(b), muted(m), pill(p), avatar(std::move(a))
    {
    }
    QString text;
    QString secondary;
    // Compared with the column's own flag, while the other fields are compared with the cell.
    bool numeric = false;
    bool bold = false;
    bool muted = false;
    // Empty means the cell must have no pill at all, not a pill of any colour.
    std::optional<QColor> pill;
    // The name the avatar is made from, not its initials.
    std::optional<QString> avatar;
};

}  // namespace

// addColumn and QFETCH need both types registered. The macro specialises a global Qt template, so
// it stands outside every namespace.
Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(orvo::TableColumnDef)

class TableColumnsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        test::resetApp();
        applyAppTheme(QStringLiteral("light"), false);
    }

    void readsTheRow_data()
    {
        QTest::addColumn<TableColumnDef>("column");
        QTest::addColumn<Expected>("expected");
        // Formatted by the same function as the column, so the test does not fix a date pattern.
        // The result is dereferenced unchecked: created_at must stay a readable date.
        const QString date = i18n::fmtDate(*asDate(kRow.value("created_at")));
        QTest::newRow("text") << columns::text("Name", "name") << Expected{"Anna Petrosyan"};
        // kRow has no "nickname". A text column leaves the cell empty here, where the date and
        // person columns show a dash.
        QTest::newRow("absent text is empty") << columns::text("Name", "nickname") << Expected{""};
        QTest::newRow("muted text") << columns::text("Name", "email", columns::Tone::muted)
                                    << Expected{"anna@example.am", "", false, false, true};
        // A function of the row can stand in place of the key: id 7 gives "#7".
        QTest::newRow("text made by the screen")
            << columns::text("Id", [](const QJsonObject& row) { return QStringLiteral("#%1").arg(asInt(row.value("id"))); })
            << Expected{"#7"};
        QTest::newRow("two lines") << columns::twoLines("Customer", "name", "email")
                                   << Expected{"Anna Petrosyan", "anna@example.am", false, true};
        QTest::newRow("number from text") << columns::number("Items", "items") << Expected{"12", "", true};
        // The third argument is a key, not a code: it finds "USD" in the row. The text "1234.5" is
        // read as a number and shown with a thousands separator and two decimals.
        QTest::newRow("money in the row's currency") << columns::money("Total", "total", "currency") << Expected{"1,234.50 USD", "", true};
        // The row's USD is not picked up unless its key is named; the amount is then shown in AMD.
        QTest::newRow("money without currency key") << columns::money("Total", "total") << Expected{"1,234.50 AMD", "", true};
        QTest::newRow("date") << columns::date("Created", "created_at") << Expected{date, "", false, false, true};
        // "yesterday" is no date, so the cell shows a dash and stays muted like a readable one.
        QTest::newRow("unreadable date") << columns::date("Created", "broken_date") << Expected{"—", "", false, false, true};
        QTest::newRow("status with a table label")
            << columns::status("Status", "paid_status") << Expected{i18n::tr(QStringLiteral("rec.paid")), "", false, false, false, QColor(0x22C55E)};
        // Each pair is label first, key second. The row's "archived" is shown as "Archived", and
        // the pill takes the accent colour.
        QTest::newRow("status named by the screen")
            << columns::status("Status", "status", {{QStringLiteral("Archived"), QStringLiteral("archived")}})
            << Expected{"Archived", "", false, false, false, T::accent()};
        // Without a key the column reads "status"; without a label it shows the raw value.
        QTest::newRow("status without a label") << columns::status("Status") << Expected{"archived", "", false, false, false, T::accent()};
        // Name and colour both come from the row itself: "VIP", and "#0a0", which is short for
        // #00AA00.
        QTest::newRow("record status") << columns::recordStatus("Status") << Expected{"VIP", "", false, false, false, QColor(0x00AA00)};
        // The last name is empty, so the name must be "Anna" with no trailing space, and the
        // avatar gets that same text.
        QTest::newRow("person") << columns::person("Customer", "first_name", "last_name", "email")
                                << Expected{"Anna", "anna@example.am", false, true, false, std::nullopt, QStringLiteral("Anna")};
        // Neither name key exists in the row: the dash serves both as text and as the avatar's
        // name.
        QTest::newRow("person without a name") << columns::person("Customer", "nick", "nick")
                                               << Expected{"—", "", false, true, false, std::nullopt, QStringLiteral("—")};
    }
    void readsTheRow()
    {
        QFETCH(TableColumnDef, column);
        QFETCH(Expected, expected);
        const TableCell cell = column.cell(kRow);
        QCOMPARE(cell.text, expected.text);
        QCOMPARE(cell.secondary, expected.secondary);
        QCOMPARE(column.numeric, expected.numeric);
        QCOMPARE(cell.bold, expected.bold);
        QCOMPARE(cell.muted, expected.muted);
        QCOMPARE(cell.pill, expected.pill);
        QCOMPARE(cell.avatar, expected.avatar);
        // No helper makes its column sortable by itself; that takes sortedBy.
        QVERIFY(!column.sortKey);
    }

    void chainedSortAndWidth()
    {
        // Both calls give back a column, so they chain, and the cell function must survive them.
        const TableColumnDef column = columns::money("Total", "total").sortedBy(QStringLiteral("total")).withWidth(140);
        QCOMPARE(column.sortKey, std::optional<QString>(QStringLiteral("total")));
        QCOMPARE(column.width, std::optional<int>(140));
        QCOMPARE(column.cell(kRow).text, QStringLiteral("1,234.50 AMD"));
    }

    // The actions column is as wide as its buttons; per-row actions show only where they apply.
    void actions()
    {
        const QList<CellAction> two = {CellAction{QStringLiteral("edit"), QStringLiteral("Edit"), {}, {}},
                                       CellAction{QStringLiteral("delete"), QStringLiteral("Delete"), {}, {}}};
        const TableColumnDef fixed = columns::actions(two);
        // Two buttons have one gap between them, and the cell's padding is on both sides.
        QCOMPARE(fixed.width, std::optional<int>(2 * kCellActionSize + kCellActionGap + 2 * kCellPadding));
        QCOMPARE(fixed.cell(kRow).actions.size(), 2);
        // The trailing 2 is the largest number of buttons a row may have. kRow is archived, so
        // mid(0, 1) leaves it only the edit action.
        const TableColumnDef perRow = columns::actions(
            [two](const QJsonObject& row) { return asString(row.value("status")) == QLatin1String("archived") ? two.mid(0, 1) : two; }, 2);
        QCOMPARE(perRow.cell(kRow).actions.size(), 1);
        // Width follows the stated maximum, not this row's single button, so the column is equally
        // wide for all rows.
        QCOMPARE(perRow.width, fixed.width);
    }

    // In a table the avatar column draws the circle of the name's colour, as the avatar widget
    // does, before the name.
    void avatarPaintedInTheTable()
    {
        ResponsiveTableOptions o;
        o.columns = {columns::person("Customer", "first_name", "last_name", "email")};
        o.mobileCardBuilder = [](const QJsonObject&, QWidget* parent) { return new QLabel(parent); };
        QWidget window;
        window.resize(900, 300);
        auto* table = new ResponsiveTable(o, &window);
        table->resize(900, 300);
        table->setRows({kRow});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TablePane* pane = table->dataTable();
        // visualRect answers in viewport coordinates, and the viewport is what is grabbed, so the
        // cell's position needs no shift in the image.
        const QRect cell = pane->visualRect(pane->model()->index(0, 0));
        const QImage shot = pane->viewport()->grab().toImage();
        // Just inside the circle's left edge, clear of the initials.
        const QPoint inside(cell.left() + kCellPadding + 4, cell.center().y());
        const QColor expected = ui::tinted(InitialsAvatar::colourFor(QStringLiteral("Anna")), 0.20);
        // The image holds physical pixels: at a ratio of 2, the logical point (16, 20) is pixel
        // (32, 40).
        const QColor seen = shot.pixelColor(inside * shot.devicePixelRatio());
        // The tint is translucent, so the screen shows it mixed with the card behind it, channel
        // by channel. At alpha 0.2, a channel of 200 over 255 gives 40 + 204 = 244.
        const QColor blended = QColor::fromRgbF(expected.redF() * expected.alphaF() + T::card().redF() * (1 - expected.alphaF()),
                                                expected.greenF() * expected.alphaF() + T::card().greenF() * (1 - expected.alphaF()),
                                                expected.blueF() * expected.alphaF() + T::card().blueF() * (1 - expected.alphaF()));
        QVERIFY2(std::abs(seen.red() - blended.red()) <= 12 && std::abs(seen.green() - blended.green()) <= 12
                     && std::abs(seen.blue() - blended.blue()) <= 12,
                 qPrintable(QStringLiteral("%1 instead of %2").arg(seen.name(), blended.name())));
    }
};

QTEST_MAIN(TableColumnsTest)
#include "test_table_columns.moc"
