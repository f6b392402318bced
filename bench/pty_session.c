/* Runs a command in a pseudo-terminal of 80 x 25, waits until its output
 * shows READY_TEXT, types KEYS and waits for the command to end; small so
 * that it adds little to the time of what it runs.
 *
 * usage: pty_session READY_TEXT KEYS OUTPUT_FILE COMMAND...
 * KEYS takes \e, \r, \n and \xHH escapes. OUTPUT_FILE ("-" for none) is
 * handed to the command as file descriptor 3. Exit status: the command's. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static size_t unescape(const char *in, char *out) {
    size_t n = 0;
    while (*in) {
        if (in[0] == '\\' && in[1] == 'e') { out[n++] = 27; in += 2; }
        else if (in[0] == '\\' && in[1] == 'r') { out[n++] = '\r'; in += 2; }
        else if (in[0] == '\\' && in[1] == 'n') { out[n++] = '\n'; in += 2; }
        else if (in[0] == '\\' && in[1] == 'x' && in[2] && in[3]) {
            char hex[3] = {in[2], in[3], 0};
            out[n++] = (char)strtol(hex, NULL, 16);
            in += 4;
        } else out[n++] = *in++;
    }
    return n;
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: pty_session READY_TEXT KEYS OUTPUT_FILE COMMAND...\n");
        return 2;
    }
    const char *ready = argv[1];
    char keys[1024];
    size_t key_count = unescape(argv[2], keys);
    int out_fd = -1;
    if (strcmp(argv[3], "-") != 0) {
        out_fd = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out_fd < 0) { perror(argv[3]); return 2; }
    }
    struct winsize size = {25, 80, 0, 0};
    int master;
    pid_t pid = forkpty(&master, NULL, NULL, &size);
    if (pid < 0) { perror("forkpty"); return 2; }
    if (pid == 0) {
        if (out_fd >= 0 && out_fd != 3) { dup2(out_fd, 3); close(out_fd); }
        setenv("TERM", "xterm", 1);
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    if (out_fd >= 0) close(out_fd);
    /* The last bytes seen, enough to find READY_TEXT across reads. */
    static char seen[1 << 16];
    size_t seen_len = 0, ready_len = strlen(ready);
    int sent = ready_len == 0 ? 0 : 0;
    double deadline = now() + 10.0;
    for (;;) {
        if (!sent && (ready_len == 0 || memmem(seen, seen_len, ready, ready_len) || now() > deadline)) {
            if (key_count > 0 && write(master, keys, key_count) < 0) break;
            sent = 1;
        }
        struct pollfd p = {master, POLLIN, 0};
        int r = poll(&p, 1, sent ? 1000 : 10);
        if (r < 0) break;
        if (r == 0) {
            if (sent && waitpid(pid, NULL, WNOHANG) == pid) { pid = -1; break; }
            continue;
        }
        char buffer[8192];
        ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;
        if (!sent) {
            if (seen_len + (size_t)got > sizeof seen) {
                size_t keep = ready_len < seen_len ? ready_len : seen_len;
                memmove(seen, seen + seen_len - keep, keep);
                seen_len = keep;
            }
            memcpy(seen + seen_len, buffer, (size_t)got);
            seen_len += (size_t)got;
        }
    }
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    close(master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
