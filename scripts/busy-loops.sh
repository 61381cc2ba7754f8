#!/bin/sh
# Other work on the machine, for running the tests and benchmarks as our users' machines run them:
# starts N processes that each keep one processor busy, and prints their process ids on one line.
#   scripts/busy-loops.sh N [PROCESSORS [OWNER]]
# PROCESSORS: a taskset list such as 0 or 0,1 ("" for any); OWNER: a process id, by default this
# script's parent. Stop them with: kill <the printed ids>. Each loop also ends by itself once OWNER is
# gone, so a killed test run leaves no loop behind.
set -eu
count=${1:?usage: scripts/busy-loops.sh N [PROCESSORS [OWNER]]}
processors=${2:-}
parent=${3:-$PPID}
pids=""
i=0
while [ "$i" -lt "$count" ]; do
    # The loop looks at its parent once every few million turns: a busy loop, not a waiting one.
    loop="n=0; while :; do n=\$((n+1)); [ \$n -lt 2000000 ] && continue; n=0; kill -0 $parent 2>/dev/null || exit 0; done"
    if [ -n "$processors" ]; then
        taskset -c "$processors" sh -c "$loop" >/dev/null 2>&1 &
    else
        sh -c "$loop" >/dev/null 2>&1 &
    fi
    pids="$pids $!"
    i=$((i + 1))
done
echo $pids
