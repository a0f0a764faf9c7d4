/*
 * Plays games in forked worker processes and gathers their records into one output file. The
 * parent opens the output, takes in leftover parts and forks; each worker then plays its own
 * series of game numbers, writes finished games to a private part file and sends a fixed-size
 * report down its pipe. The parent's poll loop adds the reports up, shows progress and turns a
 * signal or the time limit into SIGTERM for the workers. End of file on a pipe tells it that a
 * worker is done. Parts are merged only after the workers have been reaped, when nothing writes to
 * them any more.
 */
#include "tools/datagen/workers.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "board/position.h"
#include "tools/datagen/opening.h"

namespace {

// What a worker tells the parent after each game: small enough that a pipe
// passes it in one piece.
struct GameReport {
  uint32_t records;
  uint32_t plies;
  int32_t result;
  int32_t ending;
};

// Each process has its own copy after the fork, so setting it in the parent stops no worker: the
// parent has to send SIGTERM.
volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// SA_RESTART lets interrupted reads and writes resume, but poll still returns early, so the
// parent's loop sees the flag without waiting out its timeout.
void OnSignal(int sig, void (*handler)(int)) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(sig, &sa, nullptr);
}

// Monotonic, so setting the system clock does not move the deadline.
double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped. Size 0, a
// game without records, succeeds without a write.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = (const char*)data;
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= (size_t)n;
  }
  return true;
}

// RecoverParts looks for names of exactly this form, so the two must change together.
std::string PartName(const char* base, int worker) {
  return std::string(base) + ".part" + std::to_string(worker);
}

// A worker's share of the position limit: the limit split as evenly as it goes.
int64_t PositionShare(int64_t positions, int workers, int w) {
  // 10 positions over 4 workers give 3, 3, 2, 2. With fewer positions than workers some shares are
  // 0, and such a worker plays no game.
  return positions / workers + (w < positions % workers ? 1 : 0);
}

// Runs in the child and leaves through _exit, which skips the exit handlers and stdio buffers
// inherited from the parent. That is why the trace needs its own fclose to be flushed.
[[noreturn]] void Worker(const RunParams& p, const Book& book, int w, int reportFd) {
  // Ctrl-C reaches the whole process group: the parent alone decides, and
  // tells the workers with SIGTERM. A worker outlives no parent.
  signal(SIGINT, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  OnSignal(SIGTERM, RequestStop);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // A parent that died before the prctl call sends no signal any more; the orphan then shows init
  // as its parent.
  if (getppid() == 1) _exit(1);
  // The search's own lines (hash sizes) are no output of the generator.
  const int devNull = open("/dev/null", O_WRONLY);
  if (devNull >= 0) dup2(devNull, STDOUT_FILENO);
  InitDataSearch(p.hashMb, p.eval);
  const std::string part = PartName(p.out, w);
  // Truncates a part of the same name, so RecoverParts has to run before the fork.
  const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    fprintf(stderr, "sorlet_datagen: can't write %s: %s\n", part.c_str(), strerror(errno));
    _exit(1);
  }
  FILE* trace = nullptr;
  if (p.trace && !(trace = fopen(PartName(p.trace, w).c_str(), "w"))) {
    fprintf(stderr, "sorlet_datagen: can't write %s.part%d\n", p.trace, w);
    _exit(1);
  }
  // -1 stands for no limit, because 0 is a real share.
  const int64_t share = p.positions > 0 ? PositionShare(p.positions, p.workers, w) : -1;
  int64_t written = 0;
  std::vector<DataRecord> records;
  int status = 0;
  // With 3 workers and 8 games, worker 1 plays 1, 4 and 7, and worker 2 plays 2 and 5. The numbers
  // depend on no timing, so the workers need not talk to each other.
  for (int64_t g = w; p.games == 0 || g < p.games; g += p.workers) {
    if (stopRequested || (share >= 0 && written >= share)) break;
    records.clear();
    const GameOutcome o = PlayGame(p.game, book, (uint64_t)g, &records, trace, &stopRequested);
    // A game without an ending is dropped whole: neither its records nor a report go out.
    if (o.ending == END_NONE) break;
    // One write a game: an interrupted run leaves whole games.
    if (!WriteAll(fd, records.data(), records.size() * sizeof(DataRecord))) {
      fprintf(stderr, "sorlet_datagen: can't write %s: %s\n", part.c_str(), strerror(errno));
      status = 1;
      break;
    }
    written += (int64_t)records.size();
    // Sent after the records are written, so the parent counts only games that are already in the
    // part.
    const GameReport r = {(uint32_t)records.size(), (uint32_t)o.plies, o.result, o.ending};
    if (!WriteAll(reportFd, &r, sizeof r)) break;
  }
  if (trace) fclose(trace);
  close(fd);
  close(reportFd);
  _exit(status);
}

// The parts a run killed outright left behind, merged into fd before a new
// run writes parts of the same names.
void RecoverParts(int fd, const char* out) {
  std::string path(out);
  // "data/run.bin" splits into directory "data/" and prefix "run.bin.part"; a bare name is looked
  // up in ".".
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".part";
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  // Names are collected first, as AppendPart removes files from the directory being read.
  std::vector<std::string> parts;
  while (dirent* e = readdir(d)) {
    // Only digits may follow the prefix, and at least one: "run.bin.part12" matches,
    // "run.bin.part1.bak" does not.
    const std::string name = e->d_name;
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        strspn(name.c_str() + prefix.size(), "0123456789") == name.size() - prefix.size())
      parts.push_back(slash == std::string::npos ? name : dir + name);
  }
  closedir(d);
  // Text order: part10 comes before part2.
  std::sort(parts.begin(), parts.end());
  for (const std::string& part : parts) {
    const int64_t bytes = AppendPart(fd, part.c_str(), (int)sizeof(DataRecord));
    if (bytes >= 0)
      fprintf(stderr, "recovered %" PRId64 " records of an interrupted run from %s\n",
              bytes / (int64_t)sizeof(DataRecord), part.c_str());
  }
}

// Rounds to the nearest second: 3725.6 becomes 3726 and prints as 1:02:06. Hours are not wrapped
// into days.
void FormatTime(double seconds, char* out, size_t size) {
  if (seconds < 0) seconds = 0;
  const long s = (long)(seconds + 0.5);
  snprintf(out, size, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
}

struct Totals {
  int64_t games, positions, plies;
  int64_t endings[END_COUNT];
  int64_t results[3];
};

// The time left: to the time limit, or the sooner of the estimates from the
// game and position targets at the speed so far; negative when unknown.
double TimeLeft(const RunParams& p, const Totals& t, double elapsed, double deadline, double now) {
  double left = -1;
  if (p.hours > 0) left = deadline > now ? deadline - now : 0;
  if (elapsed > 0 && p.games > 0 && t.games > 0) {
    // 25 of 100 games in 50 seconds leave 75 * 50 / 25 = 150 seconds.
    const double est = (double)(p.games - t.games) * elapsed / (double)t.games;
    if (left < 0 || est < left) left = est;
  }
  if (elapsed > 0 && p.positions > 0 && t.positions > 0) {
    const double est = (double)(p.positions - t.positions) * elapsed / (double)t.positions;
    if (left < 0 || est < left) left = est;
  }
  return left;
}

// On a terminal the carriage return redraws the same line, and the trailing blanks cover the end
// of a slightly longer one before it. The last report, and each one to a file, ends with a
// newline.
void PrintProgress(const RunParams& p, const Totals& t, double elapsed, double left, bool tty,
                   bool last) {
  char leftText[32] = "?";
  if (left >= 0) FormatTime(left, leftText, sizeof leftText);
  char elapsedText[32];
  FormatTime(elapsed, elapsedText, sizeof elapsedText);
  fprintf(stderr, "%sgames %" PRId64 "  positions %" PRId64 "  %.0f pos/s (%.0f a worker)  elapsed %s  left %s%s",
          tty ? "\r" : "", t.games, t.positions, elapsed > 0 ? t.positions / elapsed : 0.0,
          elapsed > 0 ? t.positions / elapsed / p.workers : 0.0, elapsedText, last ? "0:00:00" : leftText,
          tty && !last ? "   " : "\n");
  fflush(stderr);
}

}  // namespace

// The size is taken once and rounded down to whole units: 100 bytes at unit 32 copy 96. Unit 1
// copies everything, which suits text.
int64_t AppendPart(int fd, const char* path, int unit) {
  const int in = open(path, O_RDONLY);
  if (in < 0) return -1;
  struct stat st;
  if (fstat(in, &st) != 0) {
    close(in);
    return -1;
  }
  // A record cut short by a crash is no record.
  const int64_t whole = (int64_t)st.st_size / unit * unit;
  int64_t done = 0;
  char buffer[1 << 16];
  while (done < whole) {
    const size_t want = (size_t)(whole - done < (int64_t)sizeof buffer ? whole - done : (int64_t)sizeof buffer);
    const ssize_t n = read(in, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 here means the file shrank below the measured size; it counts as an error, or
    // the loop would never end.
    if (n <= 0 || !WriteAll(fd, buffer, (size_t)n)) {
      close(in);
      return -1;
    }
    done += n;
  }
  close(in);
  // Reached only after every whole unit was written, so a failed copy leaves the part on disk.
  unlink(path);
  return done;
}

int RunDataGen(const RunParams& p, const Book& book) {
  const int outFd = open(p.out, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (outFd < 0) {
    fprintf(stderr, "sorlet_datagen: can't write %s: %s\n", p.out, strerror(errno));
    return 1;
  }
  RecoverParts(outFd, p.out);
  struct stat st;
  if (fstat(outFd, &st) == 0 && st.st_size > 0)
    fprintf(stderr, "appending to %s (%" PRId64 " records already; a run of the same seed repeats its games)\n", p.out,
            (int64_t)st.st_size / (int64_t)sizeof(DataRecord));
  OnSignal(SIGINT, RequestStop);
  OnSignal(SIGTERM, RequestStop);
  OnSignal(SIGHUP, RequestStop);
  // Text still buffered at the fork would be copied into each child.
  fflush(stdout);
  fflush(stderr);
  std::vector<pid_t> pids;
  std::vector<pollfd> pipes;
  std::vector<std::string> pending;  // bytes of a report not yet whole, per worker
  for (int w = 0; w < p.workers; w++) {
    int fds[2];
    if (pipe(fds) != 0) break;
    const pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      // Copies of the earlier workers' read ends came with the fork. Kept open, they would hide
      // the parent's death from those workers' writes.
      for (const pollfd& q : pipes) close(q.fd);
      close(outFd);
      Worker(p, book, w, fds[1]);
    }
    // While the parent held this write end, its read would never report end of file. Closing it
    // before the next fork also keeps it out of later workers.
    close(fds[1]);
    pids.push_back(pid);
    pipes.push_back({fds[0], POLLIN, 0});
    pending.push_back("");
  }
  // Worker divides by p.workers, not by the number started, so the games of a missing worker are
  // not handed to the others.
  if ((int)pids.size() < p.workers)
    fprintf(stderr, "sorlet_datagen: only %zu of %d workers could start\n", pids.size(), p.workers);

  Totals t;
  memset(&t, 0, sizeof t);
  const bool tty = isatty(STDERR_FILENO);
  const double start = Now(), deadline = start + p.hours * 3600.0;
  double nextReport = start + p.reportSeconds;
  bool stopSent = false;
  size_t live = pipes.size();
  while (live > 0) {
    // The timeout gets the clock and the stop flag looked at even while no game ends.
    poll(pipes.data(), pipes.size(), 250);
    for (size_t w = 0; w < pipes.size(); w++) {
      if (pipes[w].fd < 0 || !(pipes[w].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      const ssize_t n = read(pipes[w].fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(pipes[w].fd);
        // poll skips negative descriptors, so the entry stays and the index remains the worker
        // number.
        pipes[w].fd = -1;
        live--;
        continue;
      }
      pending[w].append(buffer, (size_t)n);
      // One read can bring several reports or part of one: 40 bytes make two of 16 and leave 8
      // waiting in pending.
      while (pending[w].size() >= sizeof(GameReport)) {
        GameReport r;
        memcpy(&r, pending[w].data(), sizeof r);
        pending[w].erase(0, sizeof r);
        t.games++;
        t.positions += r.records;
        t.plies += r.plies;
        if (r.ending > END_NONE && r.ending < END_COUNT) t.endings[r.ending]++;
        if (r.result >= 0 && r.result <= 2) t.results[r.result]++;
      }
    }
    const double now = Now();
    if (!stopSent && (stopRequested || (p.hours > 0 && now >= deadline))) {
      for (pid_t pid : pids) kill(pid, SIGTERM);
      // One SIGTERM a worker is enough. The loop runs on until the pipes close, so the last
      // reports are still counted.
      stopSent = true;
    }
    if (p.reportSeconds > 0 && now >= nextReport) {
      PrintProgress(p, t, now - start, TimeLeft(p, t, now - start, deadline, now), tty, false);
      nextReport = now + p.reportSeconds;
    }
  }
  int status = 0;
  for (pid_t pid : pids) {
    int ws = 0;
    while (waitpid(pid, &ws, 0) < 0 && errno == EINTR) {}
    // A worker killed by a signal also counts as failed, but its whole records are still merged
    // below.
    if (!WIFEXITED(ws) || WEXITSTATUS(ws) != 0) {
      fprintf(stderr, "sorlet_datagen: worker %d ended abnormally\n", (int)pid);
      status = 1;
    }
  }
  const double elapsed = Now() - start;
  PrintProgress(p, t, elapsed, 0, tty, true);

  // The parts in worker order: the file is the same at every run.
  for (int w = 0; w < (int)pids.size(); w++) {
    if (AppendPart(outFd, PartName(p.out, w).c_str(), (int)sizeof(DataRecord)) < 0) {
      fprintf(stderr, "sorlet_datagen: can't merge %s\n", PartName(p.out, w).c_str());
      status = 1;
    }
  }
  close(outFd);
  if (p.trace) {
    const int traceFd = open(p.trace, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (int w = 0; traceFd >= 0 && w < (int)pids.size(); w++)
      AppendPart(traceFd, PartName(p.trace, w).c_str(), 1);
    if (traceFd >= 0) close(traceFd);
  }
  fprintf(stderr, "results: white %" PRId64 ", draws %" PRId64 ", black %" PRId64 "; %.1f plies a game\n",
          t.results[RESULT_WHITE_WINS], t.results[RESULT_DRAW], t.results[RESULT_BLACK_WINS],
          t.games > 0 ? (double)t.plies / (double)t.games : 0.0);
  fprintf(stderr, "endings:");
  // END_NAME is indexed by ending code, so its order must follow the codes.
  for (int e = END_NONE + 1; e < END_COUNT; e++) fprintf(stderr, " %s %" PRId64 ";", END_NAME[e], t.endings[e]);
  fprintf(stderr, "\n");
  return status;
}
