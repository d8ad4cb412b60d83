// The settings file without any window: a round trip of every setting, the
// default document for a missing, empty or malformed file (the malformed
// one kept), a file that cannot be set aside left untouched, and saves that
// fail or die part-way leaving the previous file.
#include <QSignalSpy>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "debugger/Breakpoints/BreakpointStore.h"
#include "debugger/Output/OutputSink.h"
#include "debugger/Settings/AtomicFile.h"
#include "debugger/Settings/DebuggerSettings.h"
#include "debugger/Settings/SettingsKeeper.h"

namespace kelvra::ide {

namespace {

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Writes beyond a byte limit fail, as on a full disk.
class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_previous);
    m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~CFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_previous);
    std::signal(SIGXFSZ, m_previousHandler);
  }
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

 private:
  rlimit m_previous{};
  void (*m_previousHandler)(int);
};

}  // namespace

class SettingsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { m_path = m_dir.filePath(QStringLiteral("kelvra/debugger.data")); }
  void cleanup() {
    QDir(QFileInfo(m_path).path()).removeRecursively();
  }

  void defaultPathFollowsTheConfigurationFolder() {
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    QCOMPARE(CDebuggerSettings::DefaultPath(), m_path);
  }

  // Breakpoints of two files in one folder share one "path" element; they
  // come back in the order written, line 9 before line 10.
  void roundTrip() {
    const std::vector<CSettingsBreakpoint> breakpoints{
        {"/work/s", "a.kelvra", 9}, {"/work/s", "a.kelvra", 10}, {"/work/s", "b.kelvra", 2}, {"/other", "c.kelvra", 1}};
    CDebuggerSettings written(m_path);
    written.SetBreakpoints(breakpoints);
    written.SetStartupScript(QStringLiteral("/work/s/main.kelvra"));
    written.SetShowAddress(true);
    written.SetView(CDebuggerSettings::BinaryView);
    QVERIFY(written.Save());

    const QString text = QString::fromUtf8(Contents(m_path));
    QCOMPARE(text.count(QStringLiteral("<path ")), 2);
    QCOMPARE(text.count(QStringLiteral("<file ")), 3);
    QVERIFY(text.indexOf(QStringLiteral("<bp>9</bp>")) < text.indexOf(QStringLiteral("<bp>10</bp>")));

    CDebuggerSettings read(m_path);
    QCOMPARE(read.Load(), CDebuggerSettings::LoadOutcome::Loaded);
    QCOMPARE(read.Breakpoints(), breakpoints);
    QCOMPARE(read.StartupFolder(), QStringLiteral("/work/s"));
    QCOMPARE(read.StartupFile(), QStringLiteral("main.kelvra"));
    QVERIFY(read.ShowAddress());
    QCOMPARE(read.View(), CDebuggerSettings::BinaryView);

    // Clearing the start-up script forgets the file, not the folder.
    read.SetStartupScript(QString());
    QVERIFY(read.Save());
    CDebuggerSettings cleared(m_path);
    QCOMPARE(cleared.Load(), CDebuggerSettings::LoadOutcome::Loaded);
    QCOMPARE(cleared.StartupFolder(), QStringLiteral("/work/s"));
    QVERIFY(cleared.StartupFile().isEmpty());
  }

  void unusableFilesGiveTheDefaultDocument_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("keptAsBad");
    QTest::newRow("missing") << false << QByteArray() << false;
    QTest::newRow("empty") << true << QByteArray() << false;
    QTest::newRow("corrupt") << true << QByteArray("\x01\xff garbage <<") << true;
    QTest::newRow("truncated") << true << QByteArray("<?xml version=\"1.0\"?><root><breakpoints><path name=\"/a\">")
                               << true;
    QTest::newRow("another document") << true << QByteArray("<settings/>") << true;
  }
  void unusableFilesGiveTheDefaultDocument() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, contents);
    QFETCH(bool, keptAsBad);
    QDir().mkpath(QFileInfo(m_path).path());
    if (exists) Write(m_path, contents);

    CDebuggerSettings settings(m_path);
    QCOMPARE(settings.Load(), keptAsBad ? CDebuggerSettings::LoadOutcome::ReplacedMalformed
                                        : CDebuggerSettings::LoadOutcome::CreatedDefault);
    QCOMPARE(QFile::exists(settings.BadFilePath()), keptAsBad);
    if (keptAsBad) {
      QCOMPARE(Contents(settings.BadFilePath()), contents);
      QVERIFY(!settings.Problem().isEmpty());
    }
    QVERIFY(settings.Breakpoints().empty());
    QVERIFY(!settings.ShowAddress());
    QCOMPARE(settings.View(), CDebuggerSettings::DefaultView);
    // The default document was written at once and reads back.
    CDebuggerSettings again(m_path);
    QCOMPARE(again.Load(), CDebuggerSettings::LoadOutcome::Loaded);
  }

  // A malformed file whose ".bad" name is taken, or a folder where the file
  // should be: the user's file is reported and never written over, not even
  // when breakpoints change.
  void fileThatCannotBeSetAsideIsLeftAsItIs_data() {
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("malformed, .bad taken by a folder") << false;
    QTest::newRow("a folder in its place") << true;
  }
  void fileThatCannotBeSetAsideIsLeftAsItIs() {
    QFETCH(bool, folderInItsPlace);
    const QByteArray malformed("<root><breakpoints><path name=\"/a\">");
    if (folderInItsPlace) {
      QVERIFY(QDir().mkpath(m_path));
    } else {
      QVERIFY(QDir().mkpath(m_path + QStringLiteral(".bad/kept")));
      Write(m_path, malformed);
    }
    CDebuggerSettings settings(m_path);
    CBreakpointStore breakpoints;
    COutputSink output;
    QSignalSpy printed(&output, &COutputSink::linesPrinted);
    CSettingsKeeper keeper(settings, breakpoints, output);
    keeper.Load();
    QVERIFY(!settings.IsWritable());
    QVERIFY(settings.Breakpoints().empty());
    QCOMPARE(printed.size(), 1);
    const QString report = printed.first().at(1).toStringList().value(0);
    QVERIFY2(report.contains(m_path) && report.contains(QStringLiteral("not saved")), qPrintable(report));

    breakpoints.Add(QStringLiteral("/work/a.kelvra"), 3);
    keeper.Save();
    QVERIFY(!settings.Save());
    QCOMPARE(printed.size(), 1);
    if (folderInItsPlace) {
      QVERIFY(QFileInfo(m_path).isDir());
    } else {
      QCOMPARE(Contents(m_path), malformed);
      QVERIFY(QFileInfo::exists(m_path + QStringLiteral(".bad/kept")));
    }
  }

  // A process that dies between writing the new file and renaming it over
  // the old one leaves the old one, which the next start reads.
  void saveInterruptedBeforeTheRenameLeavesThePreviousFile() {
    CDebuggerSettings settings(m_path);
    settings.SetBreakpoints({{"/work", "a.kelvra", 9}, {"/work", "a.kelvra", 10}});
    QVERIFY(settings.Save());
    const QByteArray previous = Contents(m_path);

    const QByteArray next("<?xml version=\"1.0\"?><root><breakpoints/></root>");
    const pid_t child = fork();
    if (child == 0) {
      CAtomicFile file(m_path);
      _exit(file.Write(next) ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    QCOMPARE(Contents(m_path), previous);
    const QStringList files = QDir(QFileInfo(m_path).path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);  // the file and the temporary one that was never renamed
    QCOMPARE(Contents(QFileInfo(m_path).dir().filePath(files.at(1))), next);
    CDebuggerSettings restarted(m_path);
    QCOMPARE(restarted.Load(), CDebuggerSettings::LoadOutcome::Loaded);
    QCOMPARE(restarted.Breakpoints(), settings.Breakpoints());
    QFile::remove(QFileInfo(m_path).dir().filePath(files.at(1)));
  }

  void failedSaveLeavesThePreviousFile() {
    CDebuggerSettings settings(m_path);
    settings.SetBreakpoints({{"/work", "a.kelvra", 1}});
    QVERIFY(settings.Save());
    const QByteArray previous = Contents(m_path);

    std::vector<CSettingsBreakpoint> many;
    for (int line = 1; line <= 500; ++line) many.push_back({"/work", "a.kelvra", line});
    settings.SetBreakpoints(many);
    {
      const CFileSizeLimit limit(static_cast<rlim_t>(previous.size()) + 64);
      QVERIFY(!settings.Save());
    }
    QVERIFY(!settings.Problem().isEmpty());
    QCOMPARE(Contents(m_path), previous);
    QCOMPARE(QDir(QFileInfo(m_path).path()).entryList(QDir::Files), QStringList({"debugger.data"}));
  }

 private:
  QTemporaryDir m_dir;
  QString m_path;
};

}  // namespace kelvra::ide

QTEST_GUILESS_MAIN(kelvra::ide::SettingsTest)
#include <SettingsTest.moc>  // generated by moc from this file
