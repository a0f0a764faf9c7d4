#include "frontend/options.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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
void ApplyMultiPV(int32_t n) { searchOptions.multiPV = n; }
void ApplyStyle(int32_t style) { searchOptions.style = style; }
void ApplyOverhead(int32_t ms) { moveOverhead = ms; }
void ApplyClearHash(int32_t) { ClearAllTables(); }
void ApplyPonder(int32_t on) { ponderOn = on != 0; }
void ApplyThreads(int32_t n) { SetSearchThreads(n); }
int32_t ThreadsInUse() { return SearchThreads(); }
// Castling as king takes rook, KQkq as the outermost rooks.
void ApplyChess960(int32_t on) { chess960Mode = on != 0; }
void ApplyLimitStrength(int32_t on) { searchOptions.limitStrength = on; }
void ApplyElo(int32_t elo) { searchOptions.elo = elo; }

const OptionRow OPTIONS[] = {
    {"Hash", OPTION_SPIN, 32, 1, MAX_HASH_MB, nullptr, false, false, HashInUse, ApplyHash, nullptr},
    {"MultiPV", OPTION_SPIN, 1, 1, MAX_MULTI_PV, nullptr, false, true, nullptr, ApplyMultiPV, nullptr},
    {"Style", OPTION_COMBO, STYLE_CLASSIC, 0, STYLE_COUNT - 1, STYLE_NAME, true, true, nullptr,
     ApplyStyle, nullptr},
    // xboard sets it with "cores"; the machine decides the most.
    {"Threads", OPTION_SPIN, 1, 1, 0, nullptr, false, false, ThreadsInUse, ApplyThreads,
     MaxSearchThreads},
    {"Move Overhead", OPTION_SPIN, DEFAULT_MOVE_OVERHEAD, 0, 5000, nullptr, true, true, nullptr,
     ApplyOverhead, nullptr},
    {"Clear Hash", OPTION_BUTTON, 0, 0, 0, nullptr, true, false, nullptr, ApplyClearHash, nullptr},
    // xboard sets it with "hard" and "easy".
    {"Ponder", OPTION_CHECK, 0, 0, 1, nullptr, false, true, nullptr, ApplyPonder, nullptr},
    // xboard has its variants; the move texts must not change during a search.
    {"UCI_Chess960", OPTION_CHECK, 0, 0, 1, nullptr, false, false, nullptr, ApplyChess960, nullptr},
    // The engine's moves in a game at a level of play; a search reads them at its start.
    {"UCI_LimitStrength", OPTION_CHECK, 0, 0, 1, nullptr, true, true, nullptr, ApplyLimitStrength,
     nullptr},
    {"UCI_Elo", OPTION_SPIN, ELO_MIN, ELO_MIN, ELO_MAX, nullptr, true, true, nullptr, ApplyElo, nullptr},
};

const char* KIND_NAME[] = {"spin", "check", "combo", "button"};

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

typedef bool (*Splitter)(const char*, const char**, int*, const char**, int*);

// Lines of options that cannot change during a search, with their form, run
// once it is over.
std::vector<std::pair<std::string, Splitter>> deferred;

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
// others wait for its end.
void SetWhileSearching(const char* line, Splitter split) {
  const char *name, *value;
  int nameLength, valueLength;
  if (!split(line, &name, &nameLength, &value, &valueLength)) return;
  const OptionRow* r = FindOption(name, nameLength);
  if (r && !r->live) {
    deferred.push_back({line, split});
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
  r->apply(v);
  return true;
}

void PrintUciOptions() {
  for (const OptionRow& r : OPTIONS) {
    OutF("option name %s type %s", r.name, KIND_NAME[r.kind]);
    const int32_t def = r.shown ? r.shown() : r.def;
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
    }
    Out("\n");
  }
}

void XboardOptionFeatures(char* out, int room) {
  int n = 0;
  out[0] = '\0';
  for (const OptionRow& r : OPTIONS) {
    if (!r.xboard || n >= room) continue;
    const int32_t def = r.shown ? r.shown() : r.def;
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
        // xboard shows the first choice unless one is marked; the default is first.
        for (int i = 0; r.choices[i] && n + k < room; i++)
          k += snprintf(out + n + k, room - n - k, "%s %s", i ? " ///" : "", r.choices[i]);
        if (n + k < room) k += snprintf(out + n + k, room - n - k, "\"");
        break;
      case OPTION_BUTTON:
        k = snprintf(out + n, room - n, " option=\"%s -button\"", r.name);
        break;
    }
    if (k > 0) n += k;
  }
  if (n >= room) out[room - 1] = '\0';
}

void RunSetoption(const char* line) { SetFromLine(line, SplitSetoption); }
void RunOption(const char* line) { SetFromLine(line, SplitOption); }

void RunDeferredOptions() {
  // Taken out first: a line may print, and nothing it runs defers again.
  std::vector<std::pair<std::string, Splitter>> lines;
  lines.swap(deferred);
  for (const auto& l : lines) SetFromLine(l.first.c_str(), l.second);
}

void RunSetoptionSearching(const char* line) { SetWhileSearching(line, SplitSetoption); }
void RunOptionSearching(const char* line) { SetWhileSearching(line, SplitOption); }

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
    if (!r || !ReadOptionValue(r, value, (int)strlen(value), &v)) {
      char takes[128] = "no such option";
      if (r) WhatItTakes(r, takes, sizeof takes);
      fprintf(stderr, "sorlet: %s '%s': %s\nTry 'sorlet --help'.\n", argv[i], text, takes);
      return false;
    }
    if (apply) r->apply(v);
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
