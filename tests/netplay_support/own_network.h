#pragma once
// A network namespace of the calling process's own, with only its loopback up: ports are
// free whatever else runs on the machine, names that need a name server fail at once, and
// the processes it starts afterwards inherit it. False where the system refuses (the caller
// then shares the machine's network).
namespace zephon::test {

bool own_network();

}  // namespace zephon::test
