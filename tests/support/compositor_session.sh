# A Wayland compositor for the real-display scripts: sourced first, with
# $compositor set (sway or weston) and `needs` naming the commands the
# script cannot do without. The compositor runs as an unprivileged user, as
# sway insists, in namespaces of its own, so that the X display of its
# XWayland (:0 or :1) and its sockets stay private: the script runs itself
# again there. Exits 77 (skipped) when that cannot be had. Then as
# x_session.sh, with $XDG_RUNTIME_DIR and WAYLAND_DISPLAY (wayland-1) set.
user=nobody

skip() { echo "skipped: $*"; exit 77; }
case ${TOLVEN_WAYLAND_STAGE:-} in
  "")  # on the host: into namespaces of mounts and of the network (abstract X sockets)
    for command in "$compositor" "${needs[@]}"; do
      command -v "$command" >/dev/null || skip "$command is not installed"
    done
    [ "$(id -u)" -eq 0 ] || skip "a private namespace for the compositor needs root here"
    unshare --mount --net --fork true 2>/dev/null || skip "no mount and network namespaces"
    # The namespace lays a /tmp of its own, and the compositor's user must
    # reach the script and what it is given: where they lie under /tmp or in
    # a folder closed to others (a clone in root's home), a copy that the
    # user can reach runs instead. The working folder may vanish too.
    self=$(realpath "$0")
    arguments=()
    for argument in "$@"; do
      [ ! -e "$argument" ] || argument=$(realpath "$argument")
      arguments+=("$argument")
    done
    cd /
    reachable() {
      case $1 in /tmp | /tmp/*) return 1 ;; esac
      setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups test -r "$1"
    }
    staged=false
    for path in "$self" "${arguments[@]}"; do
      if [ -e "$path" ] && ! reachable "$path"; then staged=true; fi
    done
    if ! $staged; then
      exec unshare --mount --net --fork env TOLVEN_WAYLAND_STAGE=namespace "$self" "${arguments[@]}"
    fi
    stage=$(mktemp -d /var/tmp/tolven-compositor.XXXXXX)
    trap 'rm -rf "$stage"' EXIT
    tests_folder=$(dirname "$(dirname "$self")")
    cp -r "$tests_folder" "$stage/tests"
    staged_arguments=()
    for argument in "${arguments[@]}"; do
      if [ -e "$argument" ]; then
        mkdir "$stage/${#staged_arguments[@]}"
        cp -r "$argument" "$stage/${#staged_arguments[@]}/"
        argument=$stage/${#staged_arguments[@]}/$(basename "$argument")
      fi
      staged_arguments+=("$argument")
    done
    chmod -R a+rX "$stage"
    status=0
    unshare --mount --net --fork env TOLVEN_WAYLAND_STAGE=namespace \
      "$stage/tests/${self#"$tests_folder/"}" "${staged_arguments[@]}" || status=$?
    exit "$status"
    ;;
  namespace)  # X servers keep their locks in /tmp and their sockets in
    # /tmp/.X11-unix: the namespace's own, so its displays are :0 and :1.
    mount -t tmpfs -o mode=1777 tmpfs /tmp
    mkdir -m 1777 /tmp/.X11-unix
    exec setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups \
      env -i PATH="$PATH" HOME=/tmp ${TOLVEN_KEEP:+TOLVEN_KEEP=$TOLVEN_KEEP} \
      TOLVEN_WAYLAND_STAGE=user "$0" "$@"
    ;;
esac

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=wayland-1
mkdir -m 700 "$XDG_RUNTIME_DIR"
x_socket() { [ -S "/tmp/.X11-unix/X$1" ]; }
wayland_socket() { [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; }

# sway, headless, on one output of 1024 x 768; the lines given are added to
# its configuration. Its XWayland (unless a line disables it) is :0.
start_sway() {
  {
    echo "output HEADLESS-1 resolution 1024x768 position 0 0 bg #336699 solid_color"
    printf '%s\n' "$@"
  } >"$work/sway.config"
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/sway.config" >"$work/compositor.log" 2>&1 &
  compositor_pid=$!
  pids+=($!)
  wait_until "$patience" wayland_socket || { cat "$work/compositor.log"; exit 1; }
  export SWAYSOCK
  wait_until "$patience" bash -c 'compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" >/dev/null' ||
    { cat "$work/compositor.log"; exit 1; }
  SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*" | head -n 1)
}

# weston, nested on a private Xvfb (:0), which shows its output of
# 1024 x 768; with --xwayland its XWayland is :1. Sets $host to the Xvfb.
start_weston() {
  start_server
  host=$DISPLAY
  # Its animations (a window zooming in, the others dimmed) change pixels
  # while they run: without them the screen is steady.
  cat >"$work/weston.ini" <<'CONFIG'
[shell]
background-color=0xff336699
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
CONFIG
  weston --config="$work/weston.ini" --backend=x11-backend.so --use-pixman "$@" \
    --width=1024 --height=768 --socket="$WAYLAND_DISPLAY" >"$work/compositor.log" 2>&1 &
  pids+=($!)
  wait_until "$patience" wayland_socket || { cat "$work/compositor.log"; exit 1; }
}
