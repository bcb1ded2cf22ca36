{"patcher":{"boxes":[],"lines":[],"x":1e400}}
