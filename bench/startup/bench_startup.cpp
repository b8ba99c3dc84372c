// Start-up time of the client against a bare Qt Widgets window: both
// programs are started in turn, each run timed from just before the process
// is spawned to the first paint of its window (the line "first-paint <ns>"
// that PURCHASING_FIRST_PAINT makes it write; the window then closes
// itself). Prints the median and quartiles of each and the ratio of the
// medians, for the elapsed time and for the CPU time each program used
// until its first paint.
//
//   bench-startup [--runs N] [--client PATH] [--bare PATH] DB USER EMP_NO NAME
//
// The four arguments are the client's own. Run it on the display to be
// measured (QT_QPA_PLATFORM=offscreen, or under xvfb-run).

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const size_t i = size_t(pos);
    const double frac = pos - double(i);
    return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
}

struct Start {
    double wallMs = -1; // from spawning to the first paint
    double cpuMs = -1;  // the program's CPU time until then (all its threads)
};

// One start of `argv`; negative times when it failed (no mark, or a
// non-zero exit status).
Start timeStart(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "PURCHASING_FIRST_PAINT=", 23) != 0 && std::strncmp(*e, "PURCHASING_UNATTENDED=", 22) != 0)
            envStrings.emplace_back(*e);
    }
    envStrings.emplace_back("PURCHASING_FIRST_PAINT=close");
    envStrings.emplace_back("PURCHASING_UNATTENDED=1");
    std::vector<char*> env;
    for (std::string& s : envStrings)
        env.push_back(s.data());
    env.push_back(nullptr);
    std::vector<char*> args;
    for (const std::string& s : argv)
        args.push_back(const_cast<char*>(s.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);

    pid_t pid = 0;
    const long long start = nowNs();
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(rc));
        return {};
    }

    std::string err;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        err.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    const size_t at = err.find("first-paint ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: no first paint or a bad exit (status %d)\n%s", args[0], status, err.c_str());
        return {};
    }
    char* end = nullptr;
    const long long painted = std::strtoll(err.c_str() + at + 12, &end, 10);
    const long long cpu = std::strtoll(end, nullptr, 10);
    return {double(painted - start) / 1e6, double(cpu) / 1e6};
}

std::string folderOf(const char* path)
{
    std::string p = path;
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

void report(const char* name, const std::vector<double>& ms)
{
    std::printf("%-12s median %7.1f ms   quartiles %7.1f .. %7.1f ms   min %7.1f ms   (n=%zu)\n", name,
                quantile(ms, 0.5), quantile(ms, 0.25), quantile(ms, 0.75), quantile(ms, 0), ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 20;
    const std::string dir = folderOf(argv[0]);
    std::string client = dir + "/purchasing";
    std::string bare = dir + "/bench-bare-window";
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--client" && i + 1 < argc)
            client = argv[++i];
        else if (a == "--bare" && i + 1 < argc)
            bare = argv[++i];
        else
            rest.push_back(a);
    }
    if (rest.size() != 4) {
        std::fprintf(stderr, "Usage: bench-startup [--runs N] [--client PATH] [--bare PATH] DB USER EMP_NO NAME\n");
        return 2;
    }

    std::vector<std::string> clientArgs{client};
    clientArgs.insert(clientArgs.end(), rest.begin(), rest.end());
    const std::vector<std::string> bareArgs{bare};

    // One start of each first, so that both find their files in the cache.
    if (timeStart(bareArgs).wallMs < 0 || timeStart(clientArgs).wallMs < 0)
        return 1;
    std::vector<double> bareMs, clientMs, bareCpu, clientCpu;
    for (int i = 0; i < runs; ++i) {
        const Start b = timeStart(bareArgs);
        const Start c = timeStart(clientArgs);
        if (b.wallMs < 0 || c.wallMs < 0)
            return 1;
        bareMs.push_back(b.wallMs);
        clientMs.push_back(c.wallMs);
        bareCpu.push_back(b.cpuMs);
        clientCpu.push_back(c.cpuMs);
    }
    report("bare", bareMs);
    report("client", clientMs);
    report("bare cpu", bareCpu);
    report("client cpu", clientCpu);
    std::printf("ratio        %.2f (client median / bare median, start to first paint)\n",
                quantile(clientMs, 0.5) / quantile(bareMs, 0.5));
    std::printf("cpu ratio    %.2f (the same in CPU time, steadier on a busy machine)\n",
                quantile(clientCpu, 0.5) / quantile(bareCpu, 0.5));
    return 0;
}
