// How the machine waits on its host. On Linux it sleeps in the kernel until
// a descriptor has input; in a web page the program shares the page's one
// thread with the browser, so a wait hands the browser its turn (to show
// what was drawn, to queue the page's keys) and ends when the page has an
// event for the program.
#pragma once
#include <cstdint>

// Waits at most timeout_us (-1: without limit) until one of the count
// descriptors in fds has input; in a page, until the page has an event
// (it has no descriptors).
void host_wait(const int* fds, int count, int64_t timeout_us);

// Where the program shares its thread with the host (a page), lets the
// host run for a moment; nothing where it has a thread of its own.
void host_give_turn();
