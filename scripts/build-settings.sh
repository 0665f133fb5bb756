# Sourced by scripts/test.sh and scripts/demo.sh: the compiler cache's settings and the options of
# the normal build, so that the demo and the tests configure the build folder alike and each
# reuses what the other compiled.

# The cache ignores the tree's own folder (paths below it are hashed relative to it) and the
# build's working folder, so a clone in another folder (CI's) hits what this tree compiled. Its
# size holds all three builds of scripts/test.sh (0.3 GB today) a dozen times over.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-4G}

# Unity batches, no debug information, the test programs' own sources at -O1 and lld.
normal_options=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON -DSONVARA_LINKER=lld
  -DSONVARA_DEBUG_INFO=none -DSONVARA_TEST_OPTIMIZE=1)
