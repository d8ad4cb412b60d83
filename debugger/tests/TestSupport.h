#pragma once
// Helpers of the IDE tests: a prompt with scripted answers, temporary
// script files, and the settings names the application uses.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <vector>

#include "debugger/Core/UserPrompt.h"
#include "debugger/Explorer/FileTree.h"

namespace kelvra::ide::test {

// Each call is logged in its public list in the order it arrives, so a test can check both what
// was asked and how often.
class CFakePrompt final : public CUserPrompt {
 public:
  Answer AskYesNoCancel(const QString& question) override {
    questions << question;
    // Answers are used front first; once the queue is empty every question gets Cancel, so a test
    // that queues too few answers sees the operation called off.
    if (answers.empty()) return Answer::Cancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  QString AskSavePath(const QString& suggestion) override {
    savePathsAsked << suggestion;
    return savePath;
  }
  void ShowError(const QString& text) override { errors << text; }
  int AskLineNumber(int current, int last) override {
    // Logged as text, e.g. current 3 and last 10 give "3 of 10".
    lineQuestions << QStringLiteral("%1 of %2").arg(current).arg(last);
    return lineAnswer;
  }

  std::deque<Answer> answers;
  QString savePath;
  QStringList questions;
  QStringList savePathsAsked;
  QStringList errors;
  int lineAnswer = 0;
  QStringList lineQuestions;
};

// A file tree whose one root is a test's folder, named "work".
inline std::unique_ptr<CFileTree> WorkTree(const QTemporaryDir& dir) {
  return std::make_unique<CFileTree>(
      "computer", std::vector<CDriveRoot>{{"work", dir.path().toStdString(), CTreeNode::FixedDriveImage}});
}

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  const QString path = QDir(dir.path()).filePath(name);
  // Creates any missing parent folders first, so a name such as "src/a.kelvra" works.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  // A failed open or a short write stops the whole test run through qFatal.
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) qFatal("cannot write %s", qPrintable(path));
  return path;
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  // A missing or unreadable file gives an empty array, the same as an empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void UseApplicationNames() {
  QCoreApplication::setOrganizationName(QStringLiteral("kelvra"));
  QCoreApplication::setApplicationName(QStringLiteral("KelvraDebugger"));
}

}  // namespace kelvra::ide::test
