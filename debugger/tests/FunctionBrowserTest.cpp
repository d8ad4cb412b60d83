// The function browser of a two-file script with a library, through a real
// load: files in the order they first declare something, the built-ins
// under the top item, each sorting command ordering every level and
// checked in the menu, double-click leading to a declaration with the
// magenta arrow, and the tree emptied when the run stops.
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "debugger/App/MainFrame.h"
#include "debugger/Core/QtMessagePump.h"
#include "debugger/Debug/DebugController.h"
#include "debugger/Editor/CodeEditor.h"
#include "debugger/Editor/ScriptArea.h"
#include "debugger/Explorer/FileTree.h"
#include "debugger/FunctionBrowser/ClassView.h"
#include "debugger/tests/TestSupport.h"

namespace kelvra::ide {

namespace {

// Milliseconds that StopRun keeps polling the Stop command before the test fails.
constexpr int kEventTimeout = 20000;

constexpr char kMain[] =
    "include \"helpers.kelvra\";\n"                         // 1
    "function i32 zeta(i32 a) { return a; }\n"              // 2
    "lib (\"libc.so.6\") { i64 labs(i64); i32 abs(i32); } c;\n"  // 3
    "function bool alpha() { return true; }\n"              // 4
    "i32 x = zeta(twice(2));\n";                            // 5

constexpr char kHelpers[] =
    "function i32 twice(i32 v) { return v * 2; }\n"           // 1
    "function double Half(double v) { return v / 2.0; }\n";  // 2

// Every item below the top one, indented by two blanks per level.
QStringList Lines(const QTreeWidgetItem& item, const QString& indent = {}) {
  // Walks depth-first, pre-order, leaving out the item it starts from; under the top item that
  // gives "helpers.kelvra", then "  i32 twice(i32)", then "  double Half(double)".
  QStringList lines;
  for (int i = 0; i < item.childCount(); ++i) {
    lines << indent + item.child(i)->text(0);
    lines << Lines(*item.child(i), indent + QStringLiteral("  "));
  }
  return lines;
}

}  // namespace

// Each test builds a fresh frame with main.kelvra as the start-up script, so the browser is empty
// until a run loads the script.
class FunctionBrowserTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The pump and both scripts are made once and shared by every test; only the frame is rebuilt
  // per test.
  void initTestCase() {
    test::UseApplicationNames();
    m_pump = std::make_unique<CQtMessagePump>();
    m_main = test::WriteFile(m_dir, QStringLiteral("main.kelvra"), kMain);
    m_helpers = test::WriteFile(m_dir, QStringLiteral("helpers.kelvra"), kHelpers);
  }
  void cleanupTestCase() { m_pump.reset(); }

  void init() {
    // m_prompt is passed by reference and must outlive the frame, which the member order below
    // guarantees.
    m_frame = std::make_unique<CMainFrame>(test::WorkTree(m_dir), m_prompt);
    m_frame->Controller().SetStartupScript(m_main);
    m_frame->show();
    // Waiting for exposure gives the tree real geometry, so the clicks in DoubleClick land on
    // items.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
  }
  void cleanup() { m_frame.reset(); }

  void sortingCommandsOrderEveryLevel() {
    CClassView& browser = m_frame->FunctionBrowser();
    // StepIn starts a run, and loading the script is what fills the tree; Execute returns true
    // only when the command is accepted.
    QVERIFY(m_frame->Controller().Execute(DebugCommandId::StepIn));
    QTreeWidget& tree = *browser.Tree();
    QCOMPARE(tree.topLevelItemCount(), 1);
    const QTreeWidgetItem& top = *tree.topLevelItem(0);
    QCOMPARE(top.text(0), QStringLiteral("Function types"));
    QVERIFY(top.font(0).bold());
    // The file item's tooltip holds the full path, not just the name shown.
    QCOMPARE(top.child(0)->toolTip(0), m_helpers);
    QVERIFY(top.child(0)->isExpanded() && top.child(1)->isExpanded());

    const QStringList byDefault{
        "helpers.kelvra",
        "  i32 twice(i32)",
        "  double Half(double)",
        "main.kelvra",
        "  i32 zeta(i32)",
        "  bool alpha()",
        "  c: \"libc.so.6\"",
        "    i64 labs(i64)",
        "    i32 abs(i32)",
        "@ cast<Type>(@)",
        "@ lock(@)",
        "@ unlock(@)",
        "ui32 sizeof()",
        "string@ arr2str(array<ui8>@)",
        "string@ warr2str(array<ui16>@)",
        "array<ui8>@ str2arr(string@)",
        "array<ui16>@ str2warr(string@)",
    };
    // A fresh browser starts grouped by type: files in first-declaration order, declarations in
    // source order with functions before the library, and built-ins grouped by return type.
    QCOMPARE(browser.Sort(), CFunctionSort::GroupByType);
    QCOMPARE(Lines(top), byDefault);

    // As the lists show, ByType sorts on the return type text ("array<ui16>@" before
    // "array<ui8>@"), and ByAccess keeps source order with library c between zeta and alpha.
    // GroupByType comes last so switching back must restore byDefault exactly.
    const std::pair<CFunctionSort, QStringList> orders[] = {
        {CFunctionSort::Alphabetical,
         {"helpers.kelvra", "  double Half(double)", "  i32 twice(i32)", "main.kelvra", "  bool alpha()",
          "  c: \"libc.so.6\"", "    i32 abs(i32)", "    i64 labs(i64)", "  i32 zeta(i32)",
          "string@ arr2str(array<ui8>@)", "@ cast<Type>(@)", "@ lock(@)", "ui32 sizeof()",
          "array<ui8>@ str2arr(string@)", "array<ui16>@ str2warr(string@)", "@ unlock(@)",
          "string@ warr2str(array<ui16>@)"}},
        {CFunctionSort::ByType,
         {"helpers.kelvra", "  double Half(double)", "  i32 twice(i32)", "main.kelvra", "  bool alpha()",
          "  i32 zeta(i32)", "  c: \"libc.so.6\"", "    i32 abs(i32)", "    i64 labs(i64)", "@ cast<Type>(@)",
          "@ lock(@)", "@ unlock(@)", "array<ui16>@ str2warr(string@)", "array<ui8>@ str2arr(string@)",
          "string@ arr2str(array<ui8>@)", "string@ warr2str(array<ui16>@)", "ui32 sizeof()"}},
        {CFunctionSort::ByAccess,
         {"helpers.kelvra", "  i32 twice(i32)", "  double Half(double)", "main.kelvra", "  i32 zeta(i32)",
          "  c: \"libc.so.6\"", "    i64 labs(i64)", "    i32 abs(i32)", "  bool alpha()", "@ cast<Type>(@)",
          "@ lock(@)", "@ unlock(@)", "ui32 sizeof()", "string@ arr2str(array<ui8>@)",
          "string@ warr2str(array<ui16>@)", "array<ui8>@ str2arr(string@)", "array<ui16>@ str2warr(string@)"}},
        {CFunctionSort::GroupByType, byDefault},
    };
    for (const auto& [sort, lines] : orders) {
      browser.SortAction(sort)->trigger();
      QCOMPARE(browser.Sort(), sort);
      QCOMPARE(Lines(*tree.topLevelItem(0)), lines);
      // The sort actions must act as an exclusive group: exactly one checked after each switch.
      int checked = 0;
      for (QAction* action : browser.SortingMenu()->actions()) checked += action->isChecked() ? 1 : 0;
      QCOMPARE(checked, 1);
      QVERIFY(browser.SortAction(sort)->isChecked());
      // QIcon has no equality, so the tool button's icon and the chosen action's icon are compared
      // as 16-pixel images.
      const QImage shown = browser.SortButton()->icon().pixmap(16).toImage();
      QCOMPARE(shown, browser.SortAction(sort)->icon().pixmap(16).toImage());
    }
    QStringList texts;
    for (QAction* action : browser.SortingMenu()->actions()) texts << action->text();
    QCOMPARE(texts, QStringList({"Group by t&ype", "&Sort Alphabeticaly", "Sort by &Type", "Sort by Acc&ess"}));
    // Stopping here means the next test's fresh frame does not meet a run still going.
    StopRun();
  }

  // A declaration opens its file with the magenta arrow at its line; any
  // other item takes the arrows away. The tree goes with the run.
  void doubleClickLeadsToTheDeclaration() {
    CClassView& browser = m_frame->FunctionBrowser();
    QVERIFY(m_frame->Controller().Execute(DebugCommandId::StepIn));
    // The pane must be visible for visualItemRect to give on-screen positions.
    m_frame->ShowPane(CMainFrame::Pane::FunctionBrowser);
    QTreeWidget& tree = *browser.Tree();
    // The child indices below follow the default order: child(0) is helpers.kelvra, child(1) is
    // main.kelvra, child(2) is the first built-in.
    QTreeWidgetItem* top = tree.topLevelItem(0);

    DoubleClick(tree, top->child(0)->child(1));  // double Half(double)
    auto* helpers = qobject_cast<CCodeEditor*>(m_frame->Scripts().ActiveEditor());
    QVERIFY(helpers != nullptr);
    QCOMPARE(helpers->Path(), m_helpers);
    QCOMPARE(helpers->CurrentLineMarked(), 1);
    // MarksAt returns a bit mask; masking keeps only the magenta arrow bit, so other marks on the
    // line do not matter.
    QCOMPARE(helpers->MarksAt(1) & (1U << CCodeEditor::MagentaArrowMark), 1U << CCodeEditor::MagentaArrowMark);

    DoubleClick(tree, top->child(1)->child(2)->child(1));  // i32 abs(i32) of the library
    auto* main = qobject_cast<CCodeEditor*>(m_frame->Scripts().ActiveEditor());
    QCOMPARE(main->Path(), m_main);
    QCOMPARE(main->CurrentLineMarked(), 2);

    DoubleClick(tree, top->child(2));  // a built-in
    QCOMPARE(main->CurrentLineMarked(), -1);
    QCOMPARE(helpers->CurrentLineMarked(), -1);
    // twice sets an arrow in helpers again, so the -1 checked after shows that double-clicking the
    // top item removed it.
    DoubleClick(tree, top->child(0)->child(0));
    DoubleClick(tree, top);
    QCOMPARE(helpers->CurrentLineMarked(), -1);

    StopRun();
    // Stopping empties the tree, and a new run must fill it again with one top item.
    QCOMPARE(tree.topLevelItemCount(), 0);
    QVERIFY(m_frame->Controller().Execute(DebugCommandId::StepIn));
    QCOMPARE(tree.topLevelItemCount(), 1);
    StopRun();
  }

 private:
  static void DoubleClick(QTreeWidget& tree, QTreeWidgetItem* item) {
    // Scrolling first keeps the item's rectangle inside the viewport.
    tree.scrollToItem(item);
    const QPoint at = tree.visualItemRect(item).center();
    // An item view takes a double click as the second click of two.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
  }

  void StopRun() {
    // Execute is polled until it returns true or kEventTimeout runs out.
    QVERIFY(QTest::qWaitFor([&] { return m_frame->Controller().Execute(DebugCommandId::Stop); }, kEventTimeout));
    QVERIFY(!m_frame->Controller().IsRunActive());
  }

  QTemporaryDir m_dir;
  QString m_main;
  QString m_helpers;
  test::CFakePrompt m_prompt;
  // Declared before m_frame, so the frame is destroyed first and the pump after it.
  std::unique_ptr<CQtMessagePump> m_pump;
  std::unique_ptr<CMainFrame> m_frame;
};

}  // namespace kelvra::ide

// QTEST_MAIN makes the QApplication and runs the private slots in declaration order.
QTEST_MAIN(kelvra::ide::FunctionBrowserTest)
#include <FunctionBrowserTest.moc>  // generated by moc from this file
