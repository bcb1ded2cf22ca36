{"patcher":{"boxes":[{"box":{"id":"a","maxclass":"no\nsuch"}}],"lines":[]}}
