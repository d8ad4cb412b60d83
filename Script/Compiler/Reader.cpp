/*
 * Turns source text into tokens for a compiler and hands them over one at a time. Keywords and
 * operators map fixed texts to token codes, and WordCode sorts any other word into a name, a
 * number form or nothing. Read loads the file and records its path. OnInit then resets the
 * position and, for a top-level file only, the compiler's tables and tree. OnRead then scans the
 * text, and OnToken and OnSymbolToken forward each token to the compiler.
 */
#include "Script/Compiler/Reader.h"

#include <array>
#include <new>

#include "Script/Compiler/InterpreterIf.h"
#include "Script/Diagnostics/Error.h"
#include "Script/Expressions/NodeType.h"
#include "Script/Foundation/SymbolStore.h"
#include "Script/Platform/FileRead.h"

namespace script {

// Built once, on the first call. "true" and "false" share TYPE_CONST_BOOL, so only the token text
// tells them apart.
const TokenTable& KeywordTable() {
  static const TokenTable table = {
      {"for", TYPE_FOR},         {"while", TYPE_WHILE},       {"if", TYPE_IF},
      {"else", TYPE_ELSE},       {"switch", TYPE_SWITCH},     {"case", TYPE_CASE},
      {"default", TYPE_DEFAULT}, {"break", TYPE_BREAK},       {"continue", TYPE_CONTINUE},
      {"function", TYPE_FUNCTION}, {"return", TYPE_RETURN},   {"bool", TYPE_BOOL},
      {"i8", TYPE_I8},           {"ui8", TYPE_UI8},           {"i16", TYPE_I16},
      {"ui16", TYPE_UI16},       {"i32", TYPE_I32},           {"ui32", TYPE_UI32},
      {"i64", TYPE_I64},         {"ui64", TYPE_UI64},         {"float", TYPE_FLOAT},
      {"double", TYPE_DOUBLE},   {"string", TYPE_STRING},     {"true", TYPE_CONST_BOOL},
      {"false", TYPE_CONST_BOOL}, {"include", TYPE_INCLUDE},  {"lib", TYPE_LIB},
      {"struct", TYPE_STRUCT},   {"array", TYPE_ARRAY},       {"error", TYPE_ERROR},
      {"sizeof", TYPE_SIZEOF},   {"arr2str", TYPE_ARR2STR},   {"warr2str", TYPE_WARR2STR},
      {"str2arr", TYPE_STR2ARR}, {"str2warr", TYPE_STR2WARR}, {"lock", TYPE_LOCK},
      {"unlock", TYPE_UNLOCK},   {"cast", TYPE_CAST},
  };
  return table;
}

bool MayBeKeyword(std::string_view word) {
  // Per first character, a bit for each length a keyword starting with it has.
  static const std::array<uint32_t, 256> lengths = [] {
    std::array<uint32_t, 256> bits{};
    for (const auto& [text, code] : KeywordTable()) bits[static_cast<unsigned char>(text[0])] |= 1u << text.size();
    return bits;
  }();
  // The size < 32 test keeps the shift inside the 32-bit mask; every keyword is far shorter than
  // that.
  return !word.empty() && word.size() < 32 && (lengths[static_cast<unsigned char>(word[0])] >> word.size() & 1u) != 0;
}

// Opening and closing brackets share one code, so the text tells which side a token is.
const TokenTable& OperatorTable() {
  static const TokenTable table = {
      {"=", TYPE_ASSIGN},         {"==", TYPE_EQ},
      {"+", TYPE_ADD},            {"+=", TYPE_ADD_ASSIGN},
      {"++", TYPE_INC_OP},        {"-", TYPE_SUB},
      {"-=", TYPE_SUB_ASSIGN},    {"--", TYPE_DEC_OP},
      {"&", TYPE_BIT_AND},        {"&=", TYPE_BIT_AND_ASSIGN},
      {"&&", TYPE_AND},           {"|", TYPE_BIT_OR},
      {"|=", TYPE_BIT_OR_ASSIGN}, {"||", TYPE_OR},
      {"<", TYPE_LESS},           {"<=", TYPE_LESS_EQ},
      {"<<", TYPE_SHIFT_LEFT},    {"<<=", TYPE_SHIFT_LEFT_ASSIGN},
      {">", TYPE_GREATER},        {">=", TYPE_GREATER_EQ},
      {">>", TYPE_SHIFT_RIGHT},   {">>=", TYPE_SHIFT_RIGHT_ASSIGN},
      {"*", TYPE_MUL},            {"*=", TYPE_MUL_ASSIGN},
      {"/", TYPE_DIV},            {"/=", TYPE_DIV_ASSIGN},
      {"%", TYPE_MOD},            {"%=", TYPE_MOD_ASSIGN},
      {"~", TYPE_BIT_NOT},        {"!", TYPE_NOT},
      {"!=", TYPE_NOT_EQ},        {"^", TYPE_XOR},
      {"^=", TYPE_XOR_ASSIGN},    {"@=", TYPE_REF_ASSIGN},
      {"[", TYPE_SUBSCRIPT},      {"]", TYPE_SUBSCRIPT},
      {"(", TYPE_PARENTHESIS},    {")", TYPE_PARENTHESIS},
      {"{", TYPE_SCOPE},          {"}", TYPE_SCOPE},
      {".", TYPE_DOT},            {",", TYPE_COMMA},
      {";", TYPE_SEMICOLON},      {":", TYPE_COLON},
      {"@", TYPE_REF},
  };
  return table;
}

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Sets overflow only for a number word that is too long and otherwise leaves it as it was, so the
// caller must initialise it.
int32_t WordCode(std::string_view word, ErrorCode& overflow) {
  if (word.empty()) return TYPE_NONE;
  if (IsLetter(word.front())) return TYPE_TOKEN;
  // Limits: prefix and 16 hexadecimal digits, 64 binary or 16 hexadecimal digits and the suffix.
  if (word.size() >= 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    // "0x" plus 1 to 16 digits gives sizes 3..18, so "0x" alone is an error. This test runs before
    // the suffix switch, so "0x1b" is a hex prefix rather than binary.
    if (word.size() >= 3 && word.size() <= 18) return TOKEN_HEX_PREFIX;
    overflow = ErrorCode::INVALID_HEX_NUMBER;
    return TYPE_NONE;
  }
  // For a suffixed form only the last character and the length are checked here; the characters
  // before it are not.
  switch (word.back()) {
    case 'b':
    case 'B':
      // 64 binary digits plus "b" is 65 characters; hex with "h" allows 16 digits, so 17.
      if (word.size() <= 65) return TOKEN_BINARY;
      overflow = ErrorCode::INVALID_BINARY_NUMBER;
      return TYPE_NONE;
    case 'e':
    case 'E':
      return TOKEN_EXPONENT;
    case 'h':
    case 'H':
      if (word.size() <= 17) return TOKEN_HEX_SUFFIX;
      overflow = ErrorCode::INVALID_HEX_NUMBER;
      return TYPE_NONE;
    default:
      break;
  }
  for (char c : word) {
    if (!IsDigit(c)) return TYPE_NONE;
  }
  return TYPE_CONST_NUM;
}

Reader::Reader(bool include, InterpreterIf* interpreter, Error* error)
    : error_(error),
      interpreter_(interpreter),
      keywords_(KeywordTable()),
      operators_(OperatorTable()),
      include_(include) {
  // New nodes take their path, line and column from this reader from here on.
  interpreter_->SetCurrentReader(this);
}

bool Reader::Read(const std::string& path, int& systemError) {
  std::string text;
  systemError = platform::ReadRegularFile(path, text);
  // On a read failure path_ and fileId_ keep their earlier values.
  if (systemError != 0) return false;
  path_ = path;
  // Forces FileId to intern the new path on its next call.
  fileId_.reset();
  try {
    // c_str() supplies the terminating zero byte the scan stops at.
    return OnInit(text.c_str(), text.size()) && OnRead(text.c_str(), text.size());
  } catch (const std::bad_alloc&) {
    // The compiler's allocations fail by exception; the program built so far
    // stays consistent enough to be deleted.
    return error_->Raise(ErrorCode::OUT_OF_MEMORY, module::kCompiler, "script::Reader::Read");
  }
}

uint32_t Reader::FileId() {
  // The path is interned only when first needed, at most once per Read.
  if (!fileId_) fileId_ = interpreter_->Symbols().InternFile(path_);
  return *fileId_;
}

bool Reader::OnInit(const char* text, std::size_t /*length*/) {
  error_->Clear(module::kCompiler, "script::Reader::OnInit");
  line_ = 1;
  column_ = 1;
  if (text == nullptr) return error_->Raise(ErrorCode::INVALID_POINTER, module::kCompiler, "script::Reader::OnInit");
  // An include reader leaves the compiler alone, so the included file's tokens extend the tree
  // already being built.
  return include_ || interpreter_->Init();
}

bool Reader::OnToken(int32_t code, const std::string& text) { return interpreter_->OnEvent(code, text); }

// Passes a compiled file's symbol id through, so the compiler may use it without looking the text
// up.
bool Reader::OnSymbolToken(int32_t code, uint32_t symbol) { return interpreter_->OnSymbolEvent(code, symbol); }

}  // namespace script
