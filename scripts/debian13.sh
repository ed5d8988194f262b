#!/usr/bin/env bash
# Runs the README's two commands inside a minimal Debian 13 ("trixie") tree: the run
# command builds the program and asks it for --version, the test command runs the plain
# suite. The tree is made once with debootstrap and kept outside the clone for later runs;
# the source is copied into it, and its build folder stays there, so a second run builds
# only what changed. Needs root (debootstrap, chroot, mount).
#
#   SCOPORA_DEBIAN13_TREE    where the tree is kept (/var/cache/scopora-ci/trixie)
#   SCOPORA_DEBIAN_MIRROR    the Debian registry (http://deb.debian.org/debian)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
tree=${SCOPORA_DEBIAN13_TREE:-/var/cache/scopora-ci/trixie}
mirror=${SCOPORA_DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "debian13: run as root or install sudo" >&2; exit 1; }
    exec sudo --preserve-env=SCOPORA_DEBIAN13_TREE,SCOPORA_DEBIAN_MIRROR,SCOPORA_TEST_TIME_FACTOR "$0" "$@"
fi
for tool in debootstrap rsync unshare flock; do
    command -v "$tool" >/dev/null || { echo "debian13: $tool is missing (scripts/setup.sh test)" >&2; exit 1; }
done

# Everything mounted below lives in a mount namespace of this run's own, so it vanishes
# with the run however it ends; the trap unmounts it in order on the way out as well.
if [ "${SCOPORA_DEBIAN13_NS:-}" != 1 ]; then
    exec env SCOPORA_DEBIAN13_NS=1 unshare --mount --propagation private "$0" "$@"
fi

mkdir -p "$(dirname "$tree")"
# One run at a time per tree: a second waits for the first.
exec 9>"$tree.lock"
flock 9

mounted=()
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
    done
    mounted=()
}
trap unmount_all EXIT
mount_in() { # <mount args...>, the mount point last
    local point=${*: -1}
    mkdir -p "$point"
    mount "$@"
    mounted+=("$point")
}
mount_system() { # <root>
    local root=$1
    mount_in -t proc proc "$root/proc"
    mount_in -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$root/dev/pts"
    mount_in -t tmpfs -o mode=1777 shm "$root/dev/shm"
    mount_in -t tmpfs -o mode=1777 tmp "$root/tmp"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
}

wanted_packages() { # <list files...>
    cat "$@" | grep -v '^\s*#' | grep -v '^\s*$' | tr '\n' ' '
}

# A tree is whole once it has its name: it is made under another one and renamed at the
# end, so an interrupted run leaves only a partial tree, which the next run starts over.
if [ ! -d "$tree" ]; then
    partial="$tree.partial"
    if [ -e "$partial" ]; then
        echo "debian13: removing the partial tree of an interrupted run"
        # Nothing of ours is mounted there (the namespace went with that run); staying on
        # one file system keeps anything else mounted there out of reach.
        rm -rf --one-file-system "$partial"
    fi
    echo "debian13: making a Debian 13 tree in $tree"
    debootstrap --variant=minbase trixie "$partial" "$mirror" >"$partial.log" 2>&1 || {
        tail -n 20 "$partial.log" >&2
        exit 1
    }
    mount_system "$partial"
    # The packages of both lists, as the test command would install them.
    chroot "$partial" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        sh -c "apt-get update -qq && apt-get install -y -qq --no-install-recommends $(wanted_packages \
            "$top/scripts/packages-build.txt" "$top/scripts/packages-test.txt") >/dev/null && apt-get clean"
    unmount_all
    rm -f "$partial.log"
    mv "$partial" "$tree"
fi

# The source as the clone has it, the fonts included; the tree's own build folders stay.
# Files are compared by their bytes and a changed one gets the time of the copy: a fresh
# clone's times would rebuild everything, and an older file's time would rebuild nothing.
src=/srv/scopora
mkdir -p "$tree$src"
rsync -a --checksum --no-times --delete --exclude='/.git' --exclude='/build' --exclude='/build-*' \
    "$top/" "$tree$src/"

mount_system "$tree"
inner_env=(PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb)
[ -n "${SCOPORA_TEST_TIME_FACTOR:-}" ] && inner_env+=("SCOPORA_TEST_TIME_FACTOR=$SCOPORA_TEST_TIME_FACTOR")
# A tree kept from an earlier run has the lists of that run, and its build folder, which
# the tests configured, reads the test folders too: what the lists gained since comes first.
chroot "$tree" /usr/bin/env -i "${inner_env[@]}" bash "$src/scripts/setup.sh" test
echo "== Debian 13: build and --version"
chroot "$tree" /usr/bin/env -i "${inner_env[@]}" QT_QPA_PLATFORM=offscreen \
    bash "$src/scripts/run.sh" --version | tee "$tree/tmp/version.log"
if ! tail -n 1 "$tree/tmp/version.log" | grep -q '^Scopora [0-9]'; then
    echo "debian13: the program did not answer --version" >&2
    exit 1
fi
echo "== Debian 13: tests"
chroot "$tree" /usr/bin/env -i "${inner_env[@]}" SCOPORA_TEST_PLAIN_ONLY=1 bash "$src/scripts/test.sh"
