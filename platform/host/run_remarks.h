// Lines the user should read about how the run went (the window could not
// open and another display took its place), said once it is over: said
// when they happen, they would land on the text screen.
#pragma once
#include <string>

// Kept for the end of the run, once each.
void remark_at_end(const std::string& line);

// Every line kept, each as "<program>: <line>" on standard error, then
// forgotten.
void say_remarks();
