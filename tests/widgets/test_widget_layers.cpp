// The shared kit is built in layers without cycles: the layout helpers, then dialogs, then views,
// then pickers, then the list and the editors side by side, then the custom fields (drawn with
// both); ui_helpers may lean on the layout helpers alone. A file includes
// only its own kind and the kinds below it; the folders under the kit (api, models, state, utils,
// ...) include none of it.

#include "app_fixture.h"
#include "source_files.h"

#include <QRegularExpression>
#include <QtTest>

using namespace orvo;

namespace {

// The rank of each kind; kinds of the same rank may not include each other.
int rankOf(const QString& kind)
{
    static const QHash<QString, int> ranks{{QStringLiteral("layout"), 0},  {QStringLiteral("dialogs"), 1},
                                           {QStringLiteral("views"), 2},   {QStringLiteral("pickers"), 3},
                                           {QStringLiteral("list"), 4},    {QStringLiteral("editors"), 4},
                                           {QStringLiteral("custom_fields"), 5}};
    return ranks.value(kind, -1);
}

// The folder of the library a path below app/ belongs to: "widgets/<kind>" for the kit's kinds,
// "widgets" for its top (ui_helpers), else the first folder ("" for the files at the top).
QString layerOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return QString();
    if (parts[0] == QLatin1String("widgets"))
        return parts.size() > 2 ? QStringLiteral("widgets/") + parts[1] : QStringLiteral("widgets");
    return parts[0];
}

// Why `from` may not include `to`; empty when it may.
QString breach(const QString& from, const QString& to)
{
    static const QStringList below{QStringLiteral("api"), QStringLiteral("config"), QStringLiteral("i18n"),
                                   QStringLiteral("models"), QStringLiteral("platform"), QStringLiteral("services"),
                                   QStringLiteral("state"), QStringLiteral("theme"), QStringLiteral("utils")};
    const bool toKit = to.startsWith(QLatin1String("widgets")) || to == QLatin1String("screens");
    if (below.contains(from) && toKit)
        return QStringLiteral("the kit and the screens stand above %1").arg(from);
    if (from == QLatin1String("widgets") && to.startsWith(QLatin1String("widgets/")) && to != QLatin1String("widgets/layout"))
        return QStringLiteral("ui_helpers stands below every kind but the layout helpers");
    if (!from.startsWith(QLatin1String("widgets/")))
        return QString();
    if (to == QLatin1String("screens"))
        return QStringLiteral("the kit never includes a screen");
    if (!to.startsWith(QLatin1String("widgets/")) || to == from)
        return QString();
    const QString fromKind = from.mid(8);
    const QString toKind = to.mid(8);
    if (rankOf(toKind) < 0 || rankOf(fromKind) < 0)
        return QStringLiteral("a kind the layers do not know");
    if (rankOf(toKind) >= rankOf(fromKind))
        return QStringLiteral("%1 stands below %2").arg(fromKind, toKind);
    return QString();
}

// The breaches of the layer order in `files` (paths relative to app/).
QStringList breaches(const QList<test::SourceFile>& files)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QStringList problems;
    for (const test::SourceFile& file : files) {
        const QString from = layerOf(file.path);
        for (auto it = include.globalMatch(file.text); it.hasNext();) {
            const auto m = it.next();
            const QString why = breach(from, layerOf(m.captured(1)));
            if (!why.isEmpty())
                problems.append(QStringLiteral("%1:%2: includes %3: %4")
                                    .arg(file.path).arg(test::lineAt(file.text, m.capturedStart())).arg(m.captured(1), why));
        }
    }
    return problems;
}

}  // namespace

class WidgetLayersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { test::resetApp(); }

    void order_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("includes");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("view includes a dialog") << "widgets/views/a.cpp" << "widgets/dialogs/b.h" << true;
        QTest::newRow("dialog includes a view") << "widgets/dialogs/a.cpp" << "widgets/views/b.h" << false;
        QTest::newRow("picker includes a view") << "widgets/pickers/a.h" << "widgets/views/b.h" << true;
        QTest::newRow("view includes a picker") << "widgets/views/a.h" << "widgets/pickers/b.h" << false;
        QTest::newRow("list includes a picker") << "widgets/list/a.cpp" << "widgets/pickers/b.h" << true;
        QTest::newRow("editor includes a picker") << "widgets/editors/a.cpp" << "widgets/pickers/b.h" << true;
        QTest::newRow("list includes an editor") << "widgets/list/a.cpp" << "widgets/editors/b.h" << false;
        QTest::newRow("editor includes the list") << "widgets/editors/a.cpp" << "widgets/list/b.h" << false;
        QTest::newRow("own kind") << "widgets/list/a.cpp" << "widgets/list/b.h" << true;
        QTest::newRow("a kind includes the helpers") << "widgets/dialogs/a.cpp" << "widgets/ui_helpers.h" << true;
        QTest::newRow("the helpers include a kind") << "widgets/ui_helpers.cpp" << "widgets/dialogs/b.h" << false;
        QTest::newRow("the helpers include a layout helper") << "widgets/ui_helpers.cpp" << "widgets/layout/b.h" << true;
        QTest::newRow("a dialog includes a layout helper") << "widgets/dialogs/a.cpp" << "widgets/layout/b.h" << true;
        QTest::newRow("a layout helper includes a dialog") << "widgets/layout/a.cpp" << "widgets/dialogs/b.h" << false;
        QTest::newRow("an unknown kind") << "widgets/sheets/a.cpp" << "widgets/views/b.h" << false;
        QTest::newRow("the kit includes a screen") << "widgets/views/a.cpp" << "screens/home/b.h" << false;
        QTest::newRow("a state includes the kit") << "state/a.cpp" << "widgets/views/b.h" << false;
        QTest::newRow("a model includes the kit") << "models/a.h" << "widgets/list/b.h" << false;
        QTest::newRow("a screen includes the kit") << "screens/home/a.cpp" << "widgets/list/b.h" << true;
        QTest::newRow("the kit includes the theme") << "widgets/views/a.cpp" << "theme/theme.h" << true;
    }
    void order()
    {
        QFETCH(QString, file);
        QFETCH(QString, includes);
        QFETCH(bool, allowed);
        const QString text = QStringLiteral("#include \"%1\"\n").arg(includes);
        QCOMPARE(breaches({{file, text}}).isEmpty(), allowed);
    }

    void librarySources()
    {
        const QList<test::SourceFile> files = test::sourceFiles(QStringLiteral(ORVO_SOURCE_DIR "/app"));
        QVERIFY(!files.isEmpty());
        const QStringList problems = breaches(files);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(WidgetLayersTest)
#include "test_widget_layers.moc"
