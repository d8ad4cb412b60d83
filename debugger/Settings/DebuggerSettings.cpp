/*
 * Reads and writes the debugger's settings as XML with pugixml. Load resets to defaults and then
 * does one of three things: writes the default document, parses the file, or moves a malformed
 * file aside and writes the defaults. When the file cannot be opened or moved, KeepUnread clears
 * m_writable, and Save refuses until the next Load. Serialize writes the shape that Parse reads,
 * folding consecutive breakpoints into shared elements. m_problem is mutable so that the const
 * Save can report.
 */
#include "debugger/Settings/DebuggerSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "debugger/Settings/AtomicFile.h"

namespace kelvra::ide {

namespace {

// pugixml takes and gives UTF-8 char strings; these two convert at that boundary.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

QString CDebuggerSettings::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/kelvra/debugger.data");
}

void CDebuggerSettings::SetStartupScript(const QString& path) {
  m_startupFile.clear();
  if (path.isEmpty()) return;
  const QFileInfo info(path);
  // A relative path is resolved against the current folder: "s/m.kelvra" run from "/w" gives
  // folder "/w/s" and file "m.kelvra".
  m_startupFolder = info.absolutePath();
  m_startupFile = info.fileName();
}

// Clears neither m_problem nor m_writable; Load sets those itself.
void CDebuggerSettings::Reset() {
  m_breakpoints.clear();
  m_startupFolder.clear();
  m_startupFile.clear();
  m_showAddress = false;
  m_viewAs = DefaultView;
}

bool CDebuggerSettings::Parse(const QByteArray& text) {
  pugi::xml_document document;
  // The size is passed explicitly, so the buffer need not end with a zero byte.
  const pugi::xml_parse_result parsed = document.load_buffer(text.constData(), static_cast<size_t>(text.size()));
  if (!parsed) {
    m_problem = QStringLiteral("%1 at offset %2").arg(Text(parsed.description())).arg(parsed.offset);
    return false;
  }
  const pugi::xml_node root = document.child("root");
  if (!root) {
    m_problem = QStringLiteral("no \"root\" element");
    return false;
  }
  // A path element without a name gives an empty folder. A bp is skipped when its file name is
  // empty or its text is not a positive integer: " 12 " gives 12, while "12a" and "0" give
  // nothing.
  for (const pugi::xpath_node& path : document.select_nodes("//root/breakpoints/path")) {
    const QString folder = Text(path.node().attribute("name").value());
    for (const pugi::xml_node file : path.node().children("file")) {
      const QString name = Text(file.attribute("name").value());
      for (const pugi::xml_node bp : file.children("bp")) {
        bool number = false;
        // Trimming first keeps the indentation of the written file from spoiling toInt.
        const int line = Text(bp.text().get()).trimmed().toInt(&number);
        // A row that names no line of a file is of no use to anyone.
        if (number && line > 0 && !name.isEmpty()) m_breakpoints.push_back({folder, name, line});
      }
    }
  }
  // A missing element or attribute reads as an empty string, so the start-up folder and file are
  // then empty.
  const pugi::xml_node script = root.child("script_path");
  m_startupFolder = Text(script.text().get());
  m_startupFile = Text(script.attribute("file").value());
  // An absent attribute leaves the default that Reset set.
  if (const pugi::xpath_node address = document.select_node("//root/var_list/@address")) {
    m_showAddress = address.attribute().as_bool();
  }
  if (const pugi::xpath_node view = document.select_node("//root/var_list/@viewas")) {
    const int value = view.attribute().as_int();
    // A value outside 0 to 2 keeps DefaultView rather than storing an enum value that has no name.
    if (value >= DefaultView && value <= BinaryView) m_viewAs = static_cast<ViewAs>(value);
  }
  return true;
}

CDebuggerSettings::LoadOutcome CDebuggerSettings::Load() {
  Reset();
  m_problem.clear();
  m_writable = true;
  QFile file(m_path);
  // An empty regular file counts as missing. The isFile check sends anything else reporting size
  // 0, such as a folder, on to the open below.
  if (!file.exists() || (file.size() == 0 && QFileInfo(m_path).isFile())) {
    // The result is not checked here. A failure leaves its message in m_problem, which the caller
    // sees under CreatedDefault.
    Save();
    return LoadOutcome::CreatedDefault;
  }
  // A file that cannot be opened is never written over: KeepUnread.
  if (!file.open(QIODevice::ReadOnly)) return KeepUnread(file.errorString());
  const QByteArray text = file.readAll();
  file.close();
  if (Parse(text)) return LoadOutcome::Loaded;
  // What was read may be half of the user's settings: it stays for them to
  // see, beside the default document, or in its place when it cannot be moved.
  Reset();
  // Save may set m_problem, so the parse message is copied here and restored afterwards.
  const QString problem = m_problem;
  // The rename replaces a ".bad" file an earlier start kept.
  if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(BadFilePath()).constData()) != 0) {
    return KeepUnread(QStringLiteral("%1; it cannot be kept as %2: %3")
                          .arg(problem, BadFilePath(), QString::fromLocal8Bit(std::strerror(errno))));
  }
  Save();
  m_problem = problem;
  return LoadOutcome::ReplacedMalformed;
}

CDebuggerSettings::LoadOutcome CDebuggerSettings::KeepUnread(const QString& problem) {
  Reset();
  m_problem = problem;
  m_writable = false;
  return LoadOutcome::KeptUnread;
}

QByteArray CDebuggerSettings::Serialize() const {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  pugi::xml_node root = document.append_child("root");
  pugi::xml_node breakpoints = root.append_child("breakpoints");
  pugi::xml_node path;
  pugi::xml_node file;
  // Points into m_breakpoints, which does not change during the loop.
  const CSettingsBreakpoint* previous = nullptr;
  for (const CSettingsBreakpoint& breakpoint : m_breakpoints) {
    // Consecutive breakpoints of one folder share a "path", of one file a "file".
    const bool newFolder = previous == nullptr || previous->folder != breakpoint.folder;
    if (newFolder) {
      path = breakpoints.append_child("path");
      path.append_attribute("name") = Utf8(breakpoint.folder).c_str();
    }
    // previous is not null here: when it is null, newFolder is true and the test stops there.
    if (newFolder || previous->file != breakpoint.file) {
      file = path.append_child("file");
      file.append_attribute("name") = Utf8(breakpoint.file).c_str();
    }
    file.append_child("bp").text() = breakpoint.line;
    previous = &breakpoint;
  }
  pugi::xml_node script = root.append_child("script_path");
  script.text() = Utf8(m_startupFolder).c_str();
  if (!m_startupFile.isEmpty()) script.append_attribute("file") = Utf8(m_startupFile).c_str();
  // An empty "watch" element is always written; Parse does not read it.
  root.append_child("watch");
  pugi::xml_node varList = root.append_child("var_list");
  varList.append_attribute("address") = m_showAddress;
  varList.append_attribute("viewas") = static_cast<int>(m_viewAs);

  std::ostringstream text;
  // Saved with two-space indentation, after the declaration appended first.
  document.save(text, "  ");
  return QByteArray::fromStdString(text.str());
}

bool CDebuggerSettings::Save() const {
  if (!m_writable) {
    m_problem = QStringLiteral("the file that could not be read is left as it is");
    return false;
  }
  // When Write or Commit fails, out's destructor removes the temporary file.
  CAtomicFile out(m_path);
  if (!out.Write(Serialize()) || !out.Commit()) {
    // The previous file was never touched.
    m_problem = out.Problem();
    return false;
  }
  return true;
}

}  // namespace kelvra::ide
