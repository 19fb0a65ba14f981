/* A library that exports its own round and cbrt, loaded ahead of the module
   to show that the module never binds to another library's round. */
double round(double x) { (void)x; return 99.0; }
double cbrt(double x) { (void)x; return 99.0; }
