#pragma once
// A web page view as the record window's picture page uses it: it tells when a page has
// loaded, and it can read its page again.
class IWebView {
 public:
  virtual ~IWebView() = default;
  // Reads the current page again.
  virtual void Refresh2() = 0;
};
