#include "frontend/options.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "eval/nnue/nnue.h"
#include "frontend/report.h"
#include "frontend/state.h"
#include "search/levels.h"
#include "search/options.h"
#include "search/pool.h"
#include "search/style.h"
#include "search/tt.h"
#include "shell/utils.h"
#include "shell/words.h"

namespace {

// xboard's "memory" keeps the sizes it always had.
const int32_t MEMORY_MAX_MB = 1024;

int32_t HashInUse() { return HashMegabytes(); }
// The size lines show at a console and after "xboard", as at start-up.
void ApplyHash(int32_t mb) { ResizeHashTables(mb); }
int32_t MultiPVInUse() { return searchOptions.multiPV; }
void ApplyMultiPV(int32_t n) { searchOptions.multiPV = n; }
int32_t StyleInUse() { return searchOptions.style; }
void ApplyStyle(int32_t style) { searchOptions.style = style; }
int32_t OverheadInUse() { return moveOverhead; }
void ApplyOverhead(int32_t ms) { moveOverhead = ms; }
void ApplyClearHash(int32_t) { ClearAllTables(); }
int32_t PonderInUse() { return ponderOn; }
void ApplyPonder(int32_t on) { ponderOn = on != 0; }
int32_t ThreadsInUse() { return SearchThreads(); }
void ApplyThreads(int32_t n) { SetSearchThreads(n); }
int32_t Chess960InUse() { return chess960Mode; }
// Castling as king takes rook, KQkq as the outermost rooks.
void ApplyChess960(int32_t on) { chess960Mode = on != 0; }
int32_t UseNetInUse() { return searchOptions.useNet != 0; }
void ApplyUseNet(int32_t on) { searchOptions.useNet = on != 0; }

// The EvalFile value that names the net built into the program; so does "".
const char EMBEDDED_NET_VALUE[] = "<default>";

// EvalFile offers the path it loaded whole.
static_assert(NET_SOURCE_SIZE >= OPTION_TEXT_SIZE, "a net's source holds any EvalFile value");

// The net in use as EvalFile names it: the path of a file loaded, else the
// embedded net (also when none could be loaded: asking for it again
// changes nothing).
const char* EvalFileInUse() {
  return NetLoaded() && strcmp(nnueSource, "embedded") != 0 ? nnueSource : EMBEDDED_NET_VALUE;
}

// Another net from a file, or the embedded one again; a refused file
// leaves the net in use. A check alone reads the file into a scratch net.
bool SetEvalFile(const char* value, bool apply, char* message) {
  message[0] = '\0';
  const bool embedded = !value[0] || SameNoCase(value, (int)strlen(value), EMBEDDED_NET_VALUE);
  char why[NET_MESSAGE_SIZE] = "no memory to read it";
  bool ok = false;
  if (apply) {
    ok = embedded ? LoadEmbeddedNet(why) : LoadNetFile(value, why);
  } else if (embedded) {
    return true;
  } else {
    std::unique_ptr<Net> scratch(new (std::nothrow) Net);
    ok = scratch && ReadNetFile(scratch.get(), value, why);
  }
  if (!ok)
    snprintf(message, OPTION_TEXT_SIZE, "EvalFile: %s", why);
  else if (apply)
    // A path too long for the line is cut here only; the row offers it whole.
    snprintf(message, OPTION_TEXT_SIZE, "EvalFile: the net in use is %.*s, hash %016llx",
             OPTION_TEXT_SIZE - 64, nnueSource, (unsigned long long)nnueNet.hash);
  return ok;
}
int32_t LimitStrengthInUse() { return searchOptions.limitStrength; }
void ApplyLimitStrength(int32_t on) { searchOptions.limitStrength = on; }
int32_t EloInUse() { return searchOptions.elo; }
void ApplyElo(int32_t elo) { searchOptions.elo = elo; }

const OptionRow OPTIONS[] = {
    {"Hash", OPTION_SPIN, 1, MAX_HASH_MB, nullptr, false, false, HashInUse, ApplyHash, nullptr,
     nullptr, nullptr},
    {"MultiPV", OPTION_SPIN, 1, MAX_MULTI_PV, nullptr, false, true, MultiPVInUse, ApplyMultiPV,
     nullptr, nullptr, nullptr},
    {"Style", OPTION_COMBO, 0, STYLE_COUNT - 1, STYLE_NAME, true, true, StyleInUse, ApplyStyle,
     nullptr, nullptr, nullptr},
    // The modern style's evaluation: the network, or the hand-written one.
    {"Use NNUE", OPTION_CHECK, 0, 1, nullptr, true, false, UseNetInUse, ApplyUseNet, nullptr,
     nullptr, nullptr},
    {"EvalFile", OPTION_STRING, 0, 0, nullptr, true, false, nullptr, nullptr, nullptr, EvalFileInUse,
     SetEvalFile},
    // xboard sets it with "cores"; the machine decides the most.
    {"Threads", OPTION_SPIN, 1, 0, nullptr, false, false, ThreadsInUse, ApplyThreads,
     MaxSearchThreads, nullptr, nullptr},
    {"Move Overhead", OPTION_SPIN, 0, 5000, nullptr, true, true, OverheadInUse, ApplyOverhead,
     nullptr, nullptr, nullptr},
    {"Clear Hash", OPTION_BUTTON, 0, 0, nullptr, true, false, nullptr, ApplyClearHash, nullptr,
     nullptr, nullptr},
    // xboard sets it with "hard" and "easy".
    {"Ponder", OPTION_CHECK, 0, 1, nullptr, false, true, PonderInUse, ApplyPonder, nullptr, nullptr,
     nullptr},
    // xboard has its variants; the move texts must not change during a search.
    {"UCI_Chess960", OPTION_CHECK, 0, 1, nullptr, false, false, Chess960InUse, ApplyChess960,
     nullptr, nullptr, nullptr},
    // The engine's moves in a game at a level of play; a search reads them at its start.
    {"UCI_LimitStrength", OPTION_CHECK, 0, 1, nullptr, true, true, LimitStrengthInUse,
     ApplyLimitStrength, nullptr, nullptr, nullptr},
    {"UCI_Elo", OPTION_SPIN, ELO_MIN, ELO_MAX, nullptr, true, true, EloInUse, ApplyElo, nullptr,
     nullptr, nullptr},
};

const char* KIND_NAME[] = {"spin", "check", "combo", "button", "string"};

// A whole number and nothing else: an optional sign, then digits only.
bool IsNumber(const char* text, int length) {
  int i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (i >= length) return false;
  for (; i < length; i++)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// What a row takes, as a phrase.
void WhatItTakes(const OptionRow* r, char* out, int room) {
  int n = 0;
  switch (r->kind) {
    case OPTION_SPIN:
      snprintf(out, room, "%s takes a number from %d to %d", r->name, (int)r->min, (int)OptionMax(r));
      break;
    case OPTION_CHECK:
      snprintf(out, room, "%s takes true or false", r->name);
      break;
    case OPTION_COMBO:
      n = snprintf(out, room, "%s takes one of", r->name);
      for (int i = 0; r->choices[i] && n < room; i++)
        n += snprintf(out + n, room - n, " %s", r->choices[i]);
      break;
    default:
      out[0] = '\0';
  }
}

// A refusal: xboard's error form names the line, the others say what was wrong.
void Refuse(const char* xboardType, const char* text, const char* line) {
  if (xboardMode)
    OutF("Error (%s): %s\n", xboardType, line);
  else
    OutF("%s%s\n", uciMode ? "info string " : "", text);
}

// Leading and trailing blanks of a text are not part of it.
void Trim(const char** text, int* length) {
  while (*length > 0 && (**text == ' ' || **text == '\t')) (*text)++, (*length)--;
  while (*length > 0 && ((*text)[*length - 1] == ' ' || (*text)[*length - 1] == '\t' ||
                         (*text)[*length - 1] == '\r'))
    (*length)--;
}

// The name and value of "setoption name N [value V]"; false when there is no name.
bool SplitSetoption(const char* line, const char** name, int* nameLength, const char** value,
                    int* valueLength) {
  const char* w = WordAt(line, 1);
  if (!w || !WordEqualsNoCase(w, "name")) return false;
  *name = NextWord(w);
  const char* v = *name;
  while (*v != '\0' && !WordEqualsNoCase(v, "value")) v = NextWord(v);
  *nameLength = (int)(v - *name);
  *value = *v != '\0' ? NextWord(v) : v;
  *valueLength = (int)strlen(*value);
  Trim(name, nameLength);
  Trim(value, valueLength);
  return *nameLength > 0;
}

// The name and value of "option N=V".
bool SplitOption(const char* line, const char** name, int* nameLength, const char** value,
                 int* valueLength) {
  const char* w = WordAt(line, 1);
  if (!w) return false;
  const char* eq = strchr(w, '=');
  *name = w;
  *nameLength = eq ? (int)(eq - w) : (int)strlen(w);
  *value = eq ? eq + 1 : w + strlen(w);
  *valueLength = (int)strlen(*value);
  Trim(name, nameLength);
  Trim(value, valueLength);
  return *nameLength > 0;
}

// A string row's value set, its refusal said as the others' are; what the
// row tells of a value it took goes to an interface that reads it (UCI's
// info string, a console line), never to xboard.
bool SetText(const OptionRow* r, const char* value, int length, const char* line) {
  char text[OPTION_TEXT_SIZE], said[OPTION_TEXT_SIZE];
  if (length >= OPTION_TEXT_SIZE) {
    snprintf(said, sizeof said, "%s: a value of at most %d characters", r->name, OPTION_TEXT_SIZE - 1);
    Refuse(said, said, line);
    return false;
  }
  memcpy(text, value, length);
  text[length] = '\0';
  if (!r->setText(text, true, said)) {
    Refuse(said, said, line);
    return false;
  }
  if (said[0] && !xboardMode) OutF("%s%s\n", uciMode ? "info string " : "", said);
  return true;
}

typedef bool (*Splitter)(const char*, const char**, int*, const char**, int*);

// Lines of settings that cannot change during a search, with the command
// that runs each once it is over.
std::vector<std::pair<std::string, void (*)(const char*)>> deferred;

void SetFromLine(const char* line, Splitter split) {
  const char *name, *value;
  int nameLength, valueLength;
  if (!split(line, &name, &nameLength, &value, &valueLength)) {
    if (split != SplitOption) Refuse("no option name", "Usage: setoption name NAME [value VALUE]", line);
    return;
  }
  SetOptionByName(name, nameLength, value, valueLength, line);
}

// During a search only the rows that can change then are set at once; the
// others wait for its end, when run sets them.
void SetWhileSearching(const char* line, Splitter split, void (*run)(const char*)) {
  const char *name, *value;
  int nameLength, valueLength;
  if (!split(line, &name, &nameLength, &value, &valueLength)) return;
  const OptionRow* r = FindOption(name, nameLength);
  if (r && !r->live) {
    RunAfterSearch(line, run);
    return;
  }
  SetOptionByName(name, nameLength, value, valueLength, line);
}

}  // namespace

int32_t OptionMax(const OptionRow* r) { return r->upper ? r->upper() : r->max; }

const OptionRow* FindOption(const char* name, int length) {
  for (const OptionRow& r : OPTIONS)
    if (SameNoCase(name, length, r.name)) return &r;
  return nullptr;
}

bool ReadOptionValue(const OptionRow* r, const char* value, int length, int32_t* out) {
  switch (r->kind) {
    case OPTION_SPIN: {
      char text[24];
      if (length <= 0 || length >= (int)sizeof text) return false;
      memcpy(text, value, length);
      text[length] = '\0';
      int32_t n;
      if (!IsNumber(text, length) || !ReadInt(text, &n) || n < r->min || n > OptionMax(r)) return false;
      *out = n;
      return true;
    }
    case OPTION_CHECK:
      // xboard sends a check as 1 or 0.
      if (SameNoCase(value, length, "true") || SameNoCase(value, length, "1")) *out = 1;
      else if (SameNoCase(value, length, "false") || SameNoCase(value, length, "0")) *out = 0;
      else return false;
      return true;
    case OPTION_COMBO:
      for (int i = 0; r->choices[i]; i++)
        if (SameNoCase(value, length, r->choices[i])) {
          *out = i;
          return true;
        }
      return false;
    default:
      *out = 0;
      return true;
  }
}

bool SetOptionByName(const char* name, int nameLength, const char* value, int valueLength,
                     const char* line) {
  char text[256];
  const OptionRow* r = FindOption(name, nameLength);
  if (!r) {
    snprintf(text, sizeof text, "Unknown option: %.*s", nameLength < 200 ? nameLength : 200, name);
    Refuse("unknown option", text, line);
    return false;
  }
  int32_t v;
  if (!ReadOptionValue(r, value, valueLength, &v)) {
    char takes[128];
    WhatItTakes(r, takes, sizeof takes);
    snprintf(text, sizeof text, "Bad value '%.*s' for %s: %s", valueLength < 100 ? valueLength : 100,
             value, r->name, takes);
    Refuse(takes, text, line);
    return false;
  }
  if (r->kind == OPTION_STRING) return SetText(r, value, valueLength, line);
  r->apply(v);
  return true;
}

void PrintUciOptions() {
  for (const OptionRow& r : OPTIONS) {
    OutF("option name %s type %s", r.name, KIND_NAME[r.kind]);
    const int32_t def = r.now ? r.now() : 0;
    switch (r.kind) {
      case OPTION_SPIN:
        OutF(" default %d min %d max %d", (int)def, (int)r.min, (int)OptionMax(&r));
        break;
      case OPTION_CHECK:
        OutF(" default %s", def ? "true" : "false");
        break;
      case OPTION_COMBO:
        OutF(" default %s", r.choices[def]);
        for (int i = 0; r.choices[i]; i++) OutF(" var %s", r.choices[i]);
        break;
      case OPTION_STRING:
        OutF(" default %s", r.nowText());
        break;
    }
    Out("\n");
  }
}

void XboardOptionFeatures(char* out, int room) {
  int n = 0;
  out[0] = '\0';
  for (const OptionRow& r : OPTIONS) {
    if (!r.xboard || n >= room) continue;
    const int32_t def = r.now ? r.now() : 0;
    int k = 0;
    switch (r.kind) {
      case OPTION_SPIN:
        k = snprintf(out + n, room - n, " option=\"%s -spin %d %d %d\"", r.name, (int)def,
                     (int)r.min, (int)OptionMax(&r));
        break;
      case OPTION_CHECK:
        k = snprintf(out + n, room - n, " option=\"%s -check %d\"", r.name, def ? 1 : 0);
        break;
      case OPTION_COMBO:
        k = snprintf(out + n, room - n, " option=\"%s -combo", r.name);
        // The choice in force is marked; xboard would show the first one.
        for (int i = 0; r.choices[i] && n + k < room; i++)
          k += snprintf(out + n + k, room - n - k, "%s %s%s", i ? " ///" : "", i == def ? "*" : "",
                        r.choices[i]);
        if (n + k < room) k += snprintf(out + n + k, room - n - k, "\"");
        break;
      case OPTION_BUTTON:
        k = snprintf(out + n, room - n, " option=\"%s -button\"", r.name);
        break;
      case OPTION_STRING:
        // A file: the interface may offer to browse for one.
        k = snprintf(out + n, room - n, " option=\"%s -file %s\"", r.name, r.nowText());
        break;
    }
    if (k > 0) n += k;
  }
  if (n >= room) out[room - 1] = '\0';
}

void RunSetoption(const char* line) { SetFromLine(line, SplitSetoption); }
void RunOption(const char* line) { SetFromLine(line, SplitOption); }

void RunAfterSearch(const char* line, void (*run)(const char*)) { deferred.push_back({line, run}); }

void RunDeferredOptions() {
  // Taken out first: a line may print, and nothing it runs defers again.
  std::vector<std::pair<std::string, void (*)(const char*)>> lines;
  lines.swap(deferred);
  for (const auto& l : lines) l.second(l.first.c_str());
}

void RunSetoptionSearching(const char* line) { SetWhileSearching(line, SplitSetoption, RunSetoption); }
void RunOptionSearching(const char* line) { SetWhileSearching(line, SplitOption, RunOption); }

void RunStyle(const char* line) {
  const char* word = WordAt(line, 1);
  if (!word) {
    OutF("style %s\n", STYLE_NAME[searchOptions.style]);
    return;
  }
  SetOptionByName("Style", 5, word, WordLength(word), line);
}

bool ReadCommandLineOptions(int argc, char** argv, bool apply) {
  for (int i = 1; i < argc; i++) {
    const bool style = strcmp(argv[i], "-style") == 0;
    if (!style && strcmp(argv[i], "-option") != 0) continue;
    const char* text = i + 1 < argc ? argv[i + 1] : "";
    const char* eq = strchr(text, '=');
    const char* name = style ? "Style" : text;
    const int nameLength = style ? 5 : eq ? (int)(eq - text) : (int)strlen(text);
    const char* value = style ? text : eq ? eq + 1 : text + strlen(text);
    const OptionRow* r = FindOption(name, nameLength);
    int32_t v;
    char takes[OPTION_TEXT_SIZE] = "no such option";
    bool ok = r && ReadOptionValue(r, value, (int)strlen(value), &v);
    if (!ok && r) WhatItTakes(r, takes, sizeof takes);
    // A string's row judges it (a net file is read) before anything starts,
    // and sets it quietly.
    if (ok && r->kind == OPTION_STRING) ok = r->setText(value, apply, takes);
    if (!ok) {
      fprintf(stderr, "sorlet: %s '%s': %s\nTry 'sorlet --help'.\n", argv[i], text, takes);
      return false;
    }
    if (apply && r->kind != OPTION_STRING) r->apply(v);
    i++;
  }
  return true;
}

void ClearAllTables() { ClearAllSearchTables(); }

void ResizeHashTables(int32_t megabytes) {
  // Below the smallest size means the smallest, in the refusal as well.
  const int32_t mb = megabytes < 1 ? 1 : megabytes;
  if (!ResizeHash(mb)) ReportHashRefused(mb, uciMode);
  ReportHashSizes();
}

void ResizeHashQuietly(int32_t megabytes) {
  const int32_t mb = megabytes < 1 ? 1 : megabytes > MEMORY_MAX_MB ? MEMORY_MAX_MB : megabytes;
  // The size lines are the console's; an interface has no use for them, and
  // a refusal is said in UCI's form.
  if (!ResizeHash(mb)) ReportHashRefused(mb, true);
}
