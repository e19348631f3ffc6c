#pragma once

class System;
class SystemCrd;

// The system that follows the coordinate's system on the same page; null
// after the page's last system (and for a coordinate without a system).
System* NextSystemOnPage(const SystemCrd& crd);
