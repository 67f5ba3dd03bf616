#!/bin/sh
# The first step on a bare Debian 12, where make itself is missing:
# installs every package the build, the program and the tests need (make
# among them, see scripts/install-deps), then runs make with the same
# arguments. `./make run`, `./make test`, `./make test JOBS=6`.
# It needs nothing beyond the base system: a user who is not root installs
# through sudo where it is installed, else through su (root's password).
set -e
cd "$(dirname "$0")"
scripts/install-deps
exec make "$@"
